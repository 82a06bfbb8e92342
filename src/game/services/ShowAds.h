#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "game/services/HouseAd.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/ServicesSettings.h"

// The one game-wide component that talks to the ad provider: keeps a banner, an interstitial
// and a rewarded video loaded, spaces full-screen ads by GlobalVariable::timerad, reloads a
// failed interstitial after 5, 10, 15, 15... seconds, and hands the earned reward to the event
// the asking screen gave. Provider callbacks arrive on another thread and only queue actions
// (or write the two time fields). Reached through Bridge; a duplicate destroys itself.
class ShowAds : public engine::Component {
public:
    // What provider threads may touch: the queue and the two time fields.
    struct Shared {
        engine::MainThreadQueue ExecuteOnMainThread;
        std::atomic<float> timecallshowinter{0};
        std::atomic<float> timeReloadIntersitial{0};
        // The game clock as of this frame's step, for the handlers that stamp times off the main thread.
        std::atomic<float> now{0};
    };

    explicit ShowAds(ServicesSettings settings = ServicesSettings::Load());

    static ShowAds* Instance();

    void ShowAd(std::function<void()> onSuccessEvent);
    void ShowInterstitial();
    void showBanner();
    void hideBanner();
    const HouseAd* getrewardBasedVideo() const { return rewardBasedVideo.get(); }
    bool IsRewardedVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }
    void settimeshowad(float time) { shared_->timecallshowinter = time; }
    // The player's close button on the full-screen ad being shown.
    void CloseFullScreenAd();

    float timecallshowinter() const { return shared_->timecallshowinter; }
    float timeReloadIntersitial() const { return shared_->timeReloadIntersitial; }
    engine::MainThreadQueue& ExecuteOnMainThread() { return shared_->ExecuteOnMainThread; }
    HouseAdProvider& provider() { return *provider_; }
    const HouseAd* interstitialAd() const { return interstitial.get(); }
    const HouseAd* banner() const { return bannerView.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void WriteState(nlohmann::json& out) const override;

private:
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestBanner();
    engine::Routine ReloadInterstitial();
    void ShowInterstitialNow();
    static float Now();

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::unique_ptr<HouseAdProvider> provider_;
    std::shared_ptr<HouseAd> bannerView;
    std::shared_ptr<HouseAd> interstitial;
    std::shared_ptr<HouseAd> rewardBasedVideo;
    bool rewardBasedEventHandlersSet = false;
    bool registered_ = false;
    std::function<void()> onSuccessEvent;
};
