#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

// One ad of the house-ad provider (banner, interstitial or rewarded video) with the handlers an
// advertising SDK offers. Load, Show, Hide and Close are called on the main thread; every
// handler is called on the provider's callback thread.
class HouseAd : public std::enable_shared_from_this<HouseAd> {
public:
    enum class Format { Banner, Interstitial, RewardedVideo };
    enum class State { Idle, Loading, Loaded, Failed, Showing };

    struct Handlers {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;
        std::function<void()> rewarded;
        std::function<void()> closed;
        std::function<void()> leavingApplication;
    };

    HouseAd(Format format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    Format format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_.load(); }
    bool IsLoaded() const { return state_.load() == State::Loaded; }
    bool IsShowing() const { return state_.load() == State::Showing; }
    // Seconds of the rewarded video still to play while it shows.
    double secondsLeft() const { return secondsLeft_.load(); }
    bool rewardEarned() const { return rewardEarned_.load(); }

    Handlers handlers;

private:
    friend class HouseAdProvider;
    Format format_;
    std::string unitId_;
    std::atomic<State> state_{State::Idle};
    std::atomic<double> secondsLeft_{0};
    std::atomic<bool> rewardEarned_{false};
    double readyAt_ = 0;
    double shownAt_ = 0;
    bool showWhenLoaded_ = false;
};
