#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "game/core/RewardedVideo.h"
#include "game/drawing/RecognizerUseReport.h"
#include "game/services/ServicesSettings.h"

namespace engine {
class GameObject;
}

// The one game-wide way out to the services: ads (through ShowAds), analytics events, the
// leaderboard, cross-promotion, the link buttons and the stored Online game length. A duplicate
// made by a later scene destroys itself. Fills the RewardedVideo and RecognizerUseReport roles.
class Bridge : public engine::Component, public RewardedVideo, public RecognizerUseReport {
public:
    explicit Bridge(ServicesSettings settings = ServicesSettings::Load());

    // The loading popup shown when a rewarded video is asked for and none is ready.
    engine::Ref<engine::GameObject> PrefabNoVideo;
    engine::MainThreadQueue ExecuteOnMainThread;

    static Bridge* instance();

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    bool isAvailableVideoAds() const;
    void ShowReward(std::function<void()> onReward) override;

    void GetServerHightScore();
    void PutServerHightScore(std::int64_t score);

    void ShowCrossAds(engine::GameObject& container, float delayShow);
    void HideCrossAds();
    // The container's scale for a canvas that scales with the screen against this reference.
    static float CrossAdsScale(bool scalesWithScreen, float referenceWidth, float referenceHeight);

    void ClassifyGameMode(bool isOfflineModel) override;
    void LoadLevelEvent(const std::string& level);
    void CompleteLevelEvent(const std::string& level);

    void btnRate();
    void btnFacebook();
    void btnInstagram();
    void btnTwitter();
    void btnYoutube();
    void btnProxy();
    void btnMoreGame();
    // Opens a link in the browser; only http and https addresses are opened.
    static bool OpenLink(const std::string& url);

    void SetTimegamePlayOnline(int seconds);
    void TurnNotification(bool on) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    ServicesSettings settings_;
    bool registered_ = false;
};
