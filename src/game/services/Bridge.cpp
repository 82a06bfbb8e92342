/*
 * Forwards the game's calls to services looked up at the moment of use: ShowAds by its instance,
 * the leaderboard and cross-promotion through ComponentSlot, so a service may be absent when a
 * call comes. Awake decides whether this object is the registered one, and registered_ then gates
 * the banner in Start and the cleanup in OnDestroy. Rewards take a longer path: ShowReward hands
 * ShowAds a callback that only queues the reward in ExecuteOnMainThread, and Update runs the queue
 * once no full-screen ad is showing.
 */
#include "game/services/Bridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/CrossPromotion.h"
#include "game/services/LeaderboardService.h"
#include "game/services/LoaddingAdsPopup.h"
#include "game/services/ShowAds.h"

using engine::InstancePolicy;
using engine::SingleInstance;

Bridge::Bridge(ServicesSettings settings) : settings_(std::move(settings)) {}

Bridge* Bridge::instance() { return SingleInstance<Bridge>::Get(); }

void Bridge::Awake() {
    // A duplicate leaves here with registered_ still false, so it takes over no role, creates no
    // popup and shows no banner.
    if (!SingleInstance<Bridge>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    ComponentSlot<RewardedVideo>::Register(this, *this);
    ComponentSlot<RecognizerUseReport>::Register(this, *this);
    // A popup assigned beforehand is kept; otherwise one is created under this object's transform.
    if (!PrefabNoVideo) PrefabNoVideo = engine::Ref<engine::GameObject>(&LoaddingAdsPopup::Create(transform())->gameObject());
}

void Bridge::Start() {
    if (registered_) ShowBanner();
}

// A reward earned while its video still covers the screen waits until the player has closed
// it: the coins and hints it pays fly in where the player sees them land.
void Bridge::Update() {
    ShowAds* ads = ShowAds::Instance();
    // This holds back the whole queue, not just rewards: anything put into ExecuteOnMainThread
    // waits while a full-screen ad is up. Without ShowAds the queue is drained every frame.
    if (ads && ads->provider().ShowingFullScreen()) return;
    ExecuteOnMainThread.Drain();
}

void Bridge::OnDestroy() {
    // A duplicate never registered, so it must not touch the slots that the registered Bridge
    // still fills.
    if (!registered_) return;
    ComponentSlot<RewardedVideo>::Unregister(this);
    ComponentSlot<RecognizerUseReport>::Unregister(this);
    SingleInstance<Bridge>::Unregister(this);
}

void Bridge::ShowBanner() {
    ShowAds* ads = ShowAds::Instance();
    if (!ads) return;
    ads->showBanner();
    engine::Log::Info("Show banner");
}

void Bridge::HideBanner() {
    ShowAds* ads = ShowAds::Instance();
    if (!ads) return;
    ads->hideBanner();
    engine::Log::Info("Hide banner");
}

void Bridge::ShowInterstitial() {
    if (ShowAds* ads = ShowAds::Instance()) ads->ShowInterstitial();
}

bool Bridge::isAvailableVideoAds() const {
    const ShowAds* ads = ShowAds::Instance();
    return ads && ads->IsRewardedVideoLoaded();
}

// When no video is ready, onReward is dropped, not kept for later: the player sees the popup and
// has to ask again.
void Bridge::ShowReward(std::function<void()> onReward) {
    if (!isAvailableVideoAds()) {
        if (engine::GameObject* popup = PrefabNoVideo.get()) popup->SetActive(true);
        return;
    }
    // The video can outlive this object, so the callback holds a Ref and looks it up when the
    // reward comes; if the Bridge is gone by then, the reward is not queued. Capturing a plain
    // this would leave a dangling pointer.
    engine::Ref<Bridge> self(this);
    ShowAds::Instance()->ShowAd([self, onReward = std::move(onReward)] {
        if (Bridge* bridge = self.get()) bridge->ExecuteOnMainThread.Enqueue(onReward);
    });
}

// Hands no score back: it tells the leaderboard service to show its board, and does nothing when
// the slot is empty.
void Bridge::GetServerHightScore() {
    if (auto* board = ComponentSlot<LeaderboardService>::Get()) board->OnShowLeaderBoard();
}

void Bridge::PutServerHightScore(std::int64_t score) {
    if (auto* board = ComponentSlot<LeaderboardService>::Get()) {
        board->OnAddScoreToLeaderBorad(score);
        return;
    }
    engine::Log::Info("leaderboard score {} not sent: no leaderboard service", score);
}

// Divides the reference width by 1280 for a landscape reference and by 720 for a portrait or
// square one. Both 1920x1080 (1920 / 1280) and 1080x1920 (1080 / 720) give 1.5. The height check
// comes first because the height is a divisor.
float Bridge::CrossAdsScale(bool scalesWithScreen, float referenceWidth, float referenceHeight) {
    if (!scalesWithScreen || referenceHeight <= 0) return 1.0f;
    return referenceWidth / (referenceWidth / referenceHeight > 1.0f ? 1280.0f : 720.0f);
}

void Bridge::ShowCrossAds(engine::GameObject& container, float delayShow) {
    engine::Log::Info("ShowCrossAds");
    const engine::Canvas* canvas = container.GetComponentInParent<engine::Canvas>();
    const float factor = canvas ? CrossAdsScale(true, canvas->referenceResolution.x, canvas->referenceResolution.y)
                                : 1.0f;
    container.transform().SetLocalScale({factor, factor, factor});
    // The container's own Image is removed for good; HideCrossAds does not bring it back.
    if (auto* image = container.GetComponent<engine::Image>()) engine::Destroy(image);
    if (auto* promotion = ComponentSlot<CrossPromotion>::Get()) promotion->ShowCrossAds(container, delayShow);
}

void Bridge::HideCrossAds() {
    if (auto* promotion = ComponentSlot<CrossPromotion>::Get()) promotion->HideAds();
}

// Only offline use is logged; a call with false leaves no event.
void Bridge::ClassifyGameMode(bool isOfflineModel) {
    if (isOfflineModel) AnalyticsClient::LogEvent("used_api_offline");
}

// The level becomes part of the event name, while the user property keeps one name and changes its
// value: level "12" logs lv_loaded12 and sets lv_loaded to lv12.
void Bridge::LoadLevelEvent(const std::string& level) {
    AnalyticsClient::LogEvent("lv_loaded" + level);
    AnalyticsClient::SetUserProperty("lv_loaded", "lv" + level);
}

void Bridge::CompleteLevelEvent(const std::string& level) {
    AnalyticsClient::LogEvent("lv_completed" + level);
    AnalyticsClient::SetUserProperty("lv_completed", "lv" + level);
}

// Returns false without opening anything when the address is refused. The link buttons below
// ignore the result, so a setting that is not a web address shows up only as this warning.
bool Bridge::OpenLink(const std::string& url) {
    if (!engine::Application::IsWebAddress(url)) {
        engine::Log::Warning("Link refused, not an http(s) address: {}", url);
        return false;
    }
    return engine::Application::OpenURL(url);
}

void Bridge::btnRate() { OpenLink(settings_.rateUrl); }
void Bridge::btnFacebook() { OpenLink(settings_.facebookUrl); }
void Bridge::btnInstagram() { OpenLink(settings_.instagramUrl); }
void Bridge::btnTwitter() { OpenLink(settings_.twitterUrl); }
void Bridge::btnYoutube() { OpenLink(settings_.youtubeUrl); }
void Bridge::btnProxy() { OpenLink(settings_.privacyUrl); }
void Bridge::btnMoreGame() { OpenLink(settings_.moreGamesUrl); }

void Bridge::SetTimegamePlayOnline(int seconds) {
    engine::PlayerPrefs::SetInt(SectionSettings::TimeIngamePlayOnline, seconds);
}

void Bridge::WriteState(nlohmann::json& out) const {
    out["instance"] = instance() == this;
    out["PrefabNoVideo"] = PrefabNoVideo ? PrefabNoVideo->name() : "";
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
