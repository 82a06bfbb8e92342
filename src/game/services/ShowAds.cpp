/*
 * Requests an interstitial, a rewarded video and a banner from the house-ad provider and shows
 * them on demand. Start makes the first requests; after that, Update drains a queue of pending
 * work and then advances the provider. The show and hide methods only enqueue, so their effect
 * comes with a later drain. Queue, spacing time and retry delay live in a shared block that the ad
 * handlers hold weakly, and they reach the component through a Ref; both are tested before use
 * because either may be gone by then.
 */
#include "game/services/ShowAds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/core/GlobalVariable.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/HouseAdScreens.h"

using engine::InstancePolicy;
using engine::SingleInstance;

namespace {

// A null ad, one not requested yet, is reported as "none". The switch has no default, so a
// compiler can warn when a new state is left out.
const char* AdStateName(const HouseAd* ad) {
    if (!ad) return "none";
    switch (ad->state()) {
        case HouseAd::State::Idle: return "idle";
        case HouseAd::State::Loading: return "loading";
        case HouseAd::State::Loaded: return "loaded";
        case HouseAd::State::Failed: return "failed";
        case HouseAd::State::Showing: return "showing";
    }
    return "none";
}

}  // namespace

// The unit names are copied out before settings is moved into the provider; the Request methods
// later read them from GlobalVariable.
ShowAds::ShowAds(ServicesSettings settings) {
    GlobalVariable::interunit = settings.interstitialUnit;
    GlobalVariable::rewardedvideo = settings.rewardedVideoUnit;
    GlobalVariable::bannerunit = settings.bannerUnit;
    provider_ = std::make_unique<HouseAdProvider>(std::move(settings));
}

ShowAds* ShowAds::Instance() { return SingleInstance<ShowAds>::Get(); }

float ShowAds::Now() { return static_cast<float>(engine::Time::time()); }

// Only the instance that registers goes on; in a duplicate registered_ stays false, which turns
// Start, Update and the unregistering in OnDestroy into no-ops.
void ShowAds::Awake() {
    if (!SingleInstance<ShowAds>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    shared_->now = Now();
    // Starting the spacing clock here means that the first interstitial also has to wait out
    // timerad.
    shared_->timecallshowinter = Now();
    engine::Log::Info("Social client initialised");
}

void ShowAds::Start() {
    if (!registered_) return;
    // The house provider shows the game's own promotions and keeps nothing about the player, so
    // there is no consent to ask for; none is declared on the player's behalf.
    engine::Log::Info("Ads consent: not needed, the house-ad provider shows the game's own promotions and collects no data");
    engine::Log::Info("Adapter: house is initialized.");
    HouseAdScreens::Create(transform(), *this);
    RequestInterstitial();
    RequestRewardBasedVideo();
    RequestBanner();
}

void ShowAds::Update() {
    if (!registered_) return;
    // Handlers read this copy of the time instead of asking the engine clock themselves, so it is
    // refreshed before anything else runs.
    shared_->now = Now();
    // Reports the provider makes in this step are run in the next one at the earliest.
    shared_->ExecuteOnMainThread.Drain();
    provider_->Advance(engine::Time::unscaledTime());
}

void ShowAds::OnDestroy() {
    if (registered_) SingleInstance<ShowAds>::Unregister(this);
}

// Coming back to the game asks for an interstitial, which still has to pass the spacing test in
// ShowInterstitialNow.
void ShowAds::OnApplicationPause(bool paused) {
    if (!paused && registered_) ShowInterstitial();
}

// Each request creates a new ad object, so its handlers are set again every time, and before Load,
// so that no report is missed.
void ShowAds::RequestInterstitial() {
    interstitial = provider_->Create(HouseAd::Format::Interstitial, GlobalVariable::interunit);
    std::weak_ptr<Shared> shared = shared_;
    engine::Ref<ShowAds> self(this);
    interstitial->handlers.loaded = [shared] {
        if (auto s = shared.lock()) s->timeReloadIntersitial = 0;
    };
    interstitial->handlers.closed = [shared] {
        // The gap is counted again from the close, so time spent looking at the ad doesn't use it
        // up.
        if (auto s = shared.lock()) s->timecallshowinter = s->now.load();
    };
    interstitial->handlers.failedToLoad = [shared, self] {
        if (auto s = shared.lock()) s->ExecuteOnMainThread.Enqueue([self] {
            if (ShowAds* ads = self.get()) ads->StartRoutine(ads->ReloadInterstitial());
        });
    };
    provider_->Load(*interstitial, engine::Time::unscaledTime());
}

// Waits longer after each failure in a row: from 0 the waits are 5, 10, 15 and then 15 seconds
// again. The loaded handler sets the delay back to 0.
engine::Routine ShowAds::ReloadInterstitial() {
    const float wait = std::min(shared_->timeReloadIntersitial.load() + 5.0f, 15.0f);
    shared_->timeReloadIntersitial = wait;
    co_await engine::WaitRealSeconds{wait};
    // ShowInterstitialNow may have requested another ad during the wait; one that has loaded is
    // kept, not replaced.
    if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
}

void ShowAds::ShowInterstitial() {
    engine::Ref<ShowAds> self(this);
    shared_->ExecuteOnMainThread.Enqueue([self] {
        if (ShowAds* ads = self.get()) ads->ShowInterstitialNow();
    });
}

void ShowAds::ShowInterstitialNow() {
    const float last = shared_->timecallshowinter;
    // With timerad at 60 and the last time at 100, a call at 130 returns and one at 160 goes on. A
    // negative last time skips the spacing.
    if (last >= 0 && Now() - last < GlobalVariable::timerad.load()) return;
    if (interstitial && interstitial->IsLoaded()) {
        shared_->timecallshowinter = Now();
        provider_->Show(*interstitial, engine::Time::unscaledTime());
        // The next ad starts loading while this one is on screen. The call replaces the
        // interstitial member, so it must come after Show.
        RequestInterstitial();
        return;
    }
    RequestInterstitial();
    AnalyticsClient::LogEvent("interstitial_missed");
    engine::Log::Info("Interstitial is not ready yet.");
}

// Unlike the interstitial, one video object is kept and loaded again each time, so its handlers
// are set only once. No handler is set for a failed load; the next ShowAd that finds no video
// ready asks again.
void ShowAds::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) {
        rewardBasedVideo = provider_->Create(HouseAd::Format::RewardedVideo, GlobalVariable::rewardedvideo);
    }
    if (!rewardBasedEventHandlersSet) {
        std::weak_ptr<Shared> shared = shared_;
        engine::Ref<ShowAds> self(this);
        rewardBasedVideo->handlers.rewarded = [shared, self] {
            auto s = shared.lock();
            if (!s) return;
            s->timecallshowinter = s->now.load();
            // The reward runs from the queue, and onSuccessEvent is looked up at that moment, so
            // it is the function the latest ShowAd stored.
            s->ExecuteOnMainThread.Enqueue([self] {
                ShowAds* ads = self.get();
                if (ads && ads->onSuccessEvent) ads->onSuccessEvent();
            });
        };
        // Closing restarts the interstitial spacing and loads the next video. It grants nothing by
        // itself: onSuccessEvent is called from the rewarded handler alone.
        rewardBasedVideo->handlers.closed = [shared, self] {
            if (auto s = shared.lock()) s->ExecuteOnMainThread.Enqueue([self] {
                ShowAds* ads = self.get();
                if (!ads) return;
                ads->shared_->timecallshowinter = Now();
                ads->RequestRewardBasedVideo();
            });
        };
        rewardBasedEventHandlersSet = true;
    }
    provider_->Load(*rewardBasedVideo, engine::Time::unscaledTime());
}

// Stores the reward function, replacing an earlier one, and shows the video if it is loaded.
// Otherwise it only starts a load: nothing is shown when that finishes, and the player has to ask
// again.
void ShowAds::ShowAd(std::function<void()> onSuccess) {
    engine::Ref<ShowAds> self(this);
    shared_->ExecuteOnMainThread.Enqueue([self, onSuccess = std::move(onSuccess)] {
        ShowAds* ads = self.get();
        if (!ads) return;
        ads->onSuccessEvent = onSuccess;
        if (ads->IsRewardedVideoLoaded()) {
            ads->shared_->timecallshowinter = Now();
            ads->provider_->Show(*ads->rewardBasedVideo, engine::Time::unscaledTime());
        } else {
            ads->RequestRewardBasedVideo();
        }
    });
}

// Only loads the banner; putting it on screen is left to showBanner. A failed load hides it.
void ShowAds::RequestBanner() {
    bannerView = provider_->Create(HouseAd::Format::Banner, GlobalVariable::bannerunit);
    engine::Ref<ShowAds> self(this);
    std::weak_ptr<Shared> shared = shared_;
    bannerView->handlers.failedToLoad = [shared, self] {
        if (auto s = shared.lock()) s->ExecuteOnMainThread.Enqueue([self] {
            if (ShowAds* ads = self.get()) ads->hideBanner();
        });
    };
    provider_->Load(*bannerView, engine::Time::unscaledTime());
}

void ShowAds::showBanner() {
    engine::Ref<ShowAds> self(this);
    shared_->ExecuteOnMainThread.Enqueue([self] {
        ShowAds* ads = self.get();
        if (ads && ads->bannerView) ads->provider_->Show(*ads->bannerView, engine::Time::unscaledTime());
    });
}

void ShowAds::hideBanner() {
    engine::Ref<ShowAds> self(this);
    shared_->ExecuteOnMainThread.Enqueue([self] {
        ShowAds* ads = self.get();
        if (ads && ads->bannerView) ads->provider_->Hide(*ads->bannerView);
    });
}

// Acts at once instead of going through the queue, and does nothing when no full-screen ad is
// showing.
void ShowAds::CloseFullScreenAd() {
    if (auto ad = provider_->ShowingFullScreen()) provider_->Close(*ad);
}

void ShowAds::WriteState(nlohmann::json& out) const {
    out["timecallshowinter"] = shared_->timecallshowinter.load();
    out["timeReloadIntersitial"] = shared_->timeReloadIntersitial.load();
    out["rewardBasedEventHandlersSet"] = rewardBasedEventHandlersSet;
    out["bannerView"] = AdStateName(bannerView.get());
    out["interstitial"] = AdStateName(interstitial.get());
    out["rewardBasedVideo"] = AdStateName(rewardBasedVideo.get());
    // Only whether a reward function is stored can be written out, not the function itself.
    out["onSuccessEvent"] = static_cast<bool>(onSuccessEvent);
}
