#pragma once
#include <memory>
#include <random>
#include <vector>

#include "game/services/AdCallbackThread.h"
#include "game/services/HouseAd.h"
#include "game/services/ServicesSettings.h"

// The game's own ad provider, standing in for an advertising SDK: it fills load requests after
// the configured delay (or fails them, by the fill and failure rates), shows the game's own
// promotion screens, plays the rewarded video for its length and reports every event on its own
// callback thread. Advance() moves it on to the given real time, once a frame.
class HouseAdProvider {
public:
    explicit HouseAdProvider(ServicesSettings settings, unsigned seed = std::random_device{}());

    std::shared_ptr<HouseAd> Create(HouseAd::Format format, const std::string& unitId);
    void Load(HouseAd& ad, double now);
    // Shows a loaded ad (full-screen ones cover the game until closed); false when not loaded.
    bool Show(HouseAd& ad, double now);
    // The banner strip is hidden without being unloaded.
    void Hide(HouseAd& ad);
    // The player closes a full-screen ad; a rewarded video closed before its end pays nothing.
    void Close(HouseAd& ad);
    void Advance(double now);

    // The ad on screen now, or none; the banner when it is visible.
    std::shared_ptr<HouseAd> ShowingFullScreen() const;
    bool BannerVisible() const;

    const ServicesSettings& settings() const { return settings_; }
    // Fill and pacing may be changed while running (the headless driver tries slow and no fill).
    ServicesSettings& settings() { return settings_; }
    AdCallbackThread& callbacks() { return callbacks_; }

private:
    void Deliver(const std::function<void()>& handler);
    void FinishLoad(HouseAd& ad);

    ServicesSettings settings_;
    std::mt19937 random_;
    std::vector<std::weak_ptr<HouseAd>> ads_;
    // The full-screen ad on screen stays alive until the player closes it.
    std::shared_ptr<HouseAd> showing_;
    AdCallbackThread callbacks_;
};
