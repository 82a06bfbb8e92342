/*
 * Moves each ad through Loading, Loaded or Failed, and Showing, using only the times passed in by
 * the caller. A load is given a due time, and the per-frame Advance settles it once that time has
 * come and also counts down a rewarded video that is showing. State changes happen directly in
 * these calls, while the ad's handlers are posted to the callback thread. Banners share the same
 * states but never occupy the full-screen slot.
 */
#include "game/services/HouseAdProvider.h"

#include <algorithm>

#include "engine/platform/Application.h"

HouseAdProvider::HouseAdProvider(ServicesSettings settings, unsigned seed)
    : settings_(std::move(settings)), random_(seed) {}

std::shared_ptr<HouseAd> HouseAdProvider::Create(HouseAd::Format format, const std::string& unitId) {
    auto ad = std::make_shared<HouseAd>(format, unitId);
    // The list holds weak pointers, so whoever asked for an ad owns it; entries whose ad is gone
    // are dropped here, at each new request.
    std::erase_if(ads_, [](const std::weak_ptr<HouseAd>& known) { return known.expired(); });
    ads_.push_back(ad);
    return ad;
}

void HouseAdProvider::Load(HouseAd& ad, double now) {
    if (ad.IsShowing() || ad.state() == HouseAd::State::Loading) return;
    ad.state_ = HouseAd::State::Loading;
    ad.readyAt_ = now + settings_.loadDelaySeconds;
}

bool HouseAdProvider::Show(HouseAd& ad, double now) {
    // A banner asked for while it loads appears once it has loaded.
    if (ad.format() == HouseAd::Format::Banner && ad.state() == HouseAd::State::Loading) ad.showWhenLoaded_ = true;
    if (!ad.IsLoaded()) return false;
    ad.state_ = HouseAd::State::Showing;
    ad.shownAt_ = now;
    ad.rewardEarned_ = false;
    ad.secondsLeft_ = ad.format() == HouseAd::Format::RewardedVideo ? settings_.rewardedVideoSeconds : 0.0;
    if (ad.format() == HouseAd::Format::Banner) return true;
    showing_ = ad.shared_from_this();
    Deliver(ad.handlers.opening);
    Deliver(ad.handlers.started);
    return true;
}

void HouseAdProvider::Hide(HouseAd& ad) {
    ad.showWhenLoaded_ = false;
    if (ad.format() == HouseAd::Format::Banner && ad.IsShowing()) ad.state_ = HouseAd::State::Loaded;
}

void HouseAdProvider::Close(HouseAd& ad) {
    if (!ad.IsShowing() || ad.format() == HouseAd::Format::Banner) return;
    // Idle means the ad must be loaded again before Show accepts it.
    ad.state_ = HouseAd::State::Idle;
    Deliver(ad.handlers.closed);
    // If a second full-screen ad was shown over this one, the slot already holds the second and
    // must keep it.
    if (showing_.get() == &ad) showing_.reset();
}

void HouseAdProvider::Advance(double now) {
    for (const auto& known : ads_) {
        const std::shared_ptr<HouseAd> ad = known.lock();
        if (!ad) continue;
        if (ad->state() == HouseAd::State::Loading && now >= ad->readyAt_) FinishLoad(*ad);
        if (ad->IsShowing() && ad->format() == HouseAd::Format::RewardedVideo && !ad->rewardEarned()) {
            // With a 15 s video shown at 10, a time of 18 leaves 7 s; from 25 on it is 0, and
            // rewardEarned_ keeps the reward from being posted again next frame.
            const double left = std::max(0.0, ad->shownAt_ + settings_.rewardedVideoSeconds - now);
            ad->secondsLeft_ = left;
            if (left <= 0) {
                ad->rewardEarned_ = true;
                Deliver(ad->handlers.rewarded);
            }
        }
    }
}

std::shared_ptr<HouseAd> HouseAdProvider::ShowingFullScreen() const { return showing_; }

bool HouseAdProvider::BannerVisible() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const std::weak_ptr<HouseAd>& known) {
        auto ad = known.lock();
        return ad && ad->IsShowing() && ad->format() == HouseAd::Format::Banner;
    });
}

void HouseAdProvider::Deliver(const std::function<void()>& handler) {
    if (!handler) return;
    callbacks_.Post(handler);
    // A headless run waits for the report, so that it is queued on the same frame in every
    // run however busy the machine is (as web answers are waited for).
    if (engine::Application::IsHeadless()) callbacks_.WaitUntilIdle();
}

void HouseAdProvider::FinishLoad(HouseAd& ad) {
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    const bool failed = roll(random_) < settings_.failureRate;
    // The fill roll applies only to loads that did not fail: a failure rate of 0.1 with a fill
    // rate of 0.8 loads 0.9 * 0.8 = 72% of requests.
    const bool filled = !failed && roll(random_) < settings_.fillRate;
    ad.state_ = filled ? HouseAd::State::Loaded : HouseAd::State::Failed;
    // The loaded handler is still reported for a banner that goes straight on screen. The wish to
    // show survives a failed load, so the next filled one appears.
    if (filled && ad.showWhenLoaded_) ad.state_ = HouseAd::State::Showing;
    Deliver(filled ? ad.handlers.loaded : ad.handlers.failedToLoad);
}
