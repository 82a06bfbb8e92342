/*
 * Runs HouseAdProvider on times passed in by hand, so seconds of loading and playing cost no real
 * waiting. A request goes through Create, Load and Advance, and its outcome arrives through
 * handlers called on the provider's callback thread. Tests that read those results either wait for
 * that thread to go idle or run headless, where Advance itself returns only after delivery.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/Application.h"

#include "game/services/HouseAdProvider.h"

namespace {

struct FillCase {
    // Rates of exactly 0 or 1 leave nothing to chance, so each case has one possible outcome.
    double fillRate, failureRate, loadDelay;
    double askedAt, checkedAt;
    HouseAd::State state;
    const char* report;
};

class AdsProviderFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(AdsProviderFillTest, LoadsAfterTheDelayByTheFillAndFailureRates) {
    const FillCase& c = GetParam();
    ServicesSettings settings;
    settings.fillRate = c.fillRate;
    settings.failureRate = c.failureRate;
    settings.loadDelaySeconds = c.loadDelay;
    HouseAdProvider provider(settings, 7);
    auto ad = provider.Create(HouseAd::Format::RewardedVideo, "unit");
    // Atomic because the handlers add to them on another thread while the test owns them.
    std::atomic<int> loaded{0}, failed{0};
    ad->handlers.loaded = [&] { ++loaded; };
    ad->handlers.failedToLoad = [&] { ++failed; };
    provider.Load(*ad, c.askedAt);
    provider.Advance(c.checkedAt);
    // Without this wait a report could still be on its way, and "none" would prove nothing.
    provider.callbacks().WaitUntilIdle();
    EXPECT_EQ(ad->state(), c.state);
    EXPECT_EQ(std::string(c.report), loaded ? "loaded" : failed ? "failed" : "none");
}

// The delay runs from the request and its end is included: asked at 10 with a delay of 8, the ad
// is loading at 17.9 and loaded at 18. The last case shows that a failure rate of 1 wins over a
// full fill.
INSTANTIATE_TEST_SUITE_P(Ads, AdsProviderFillTest,
                         ::testing::Values(FillCase{1, 0, 0.5, 0, 0.4, HouseAd::State::Loading, "none"},
                                           FillCase{1, 0, 0.5, 0, 0.5, HouseAd::State::Loaded, "loaded"},
                                           FillCase{1, 0, 8, 10, 17.9, HouseAd::State::Loading, "none"},
                                           FillCase{1, 0, 8, 10, 18, HouseAd::State::Loaded, "loaded"},
                                           FillCase{0, 0, 0.5, 0, 1, HouseAd::State::Failed, "failed"},
                                           FillCase{1, 1, 0.5, 0, 1, HouseAd::State::Failed, "failed"}));

// A headless run hands every report over before the provider's step returns, from the
// provider's own thread, so that it is queued on the same frame however busy the machine is.
TEST(AdsProviderTest, AHeadlessRunHasEachReportDeliveredWhenTheStepReturns) {
    // The flag is shared by the whole process, so the old value is put back at the end.
    const bool wasHeadless = engine::Application::IsHeadless();
    engine::Application::SetHeadless(true);
    ServicesSettings settings;
    settings.loadDelaySeconds = 0.5;
    HouseAdProvider provider(settings, 7);
    for (int step = 0; step < 20; ++step) {
        auto ad = provider.Create(HouseAd::Format::RewardedVideo, "unit");
        std::atomic<bool> loaded{false};
        std::thread::id from;
        ad->handlers.loaded = [&] {
            // Written before the atomic flag is set, and read after the flag is checked, so the
            // plain id needs no lock.
            from = std::this_thread::get_id();
            loaded = true;
        };
        provider.Load(*ad, step);
        provider.Advance(step + 0.5);
        // There is deliberately no WaitUntilIdle before this check, since it would hide a late
        // report.
        EXPECT_TRUE(loaded) << step;
        EXPECT_EQ(from, provider.callbacks().Id());
        EXPECT_NE(from, std::this_thread::get_id());
    }
    engine::Application::SetHeadless(wasHeadless);
}

TEST(AdsProviderTest, HalfFillFillsAboutHalfOfTheRequests) {
    ServicesSettings settings;
    settings.fillRate = 0.5;
    HouseAdProvider provider(settings, 11);
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        auto ad = provider.Create(HouseAd::Format::Interstitial, "unit");
        provider.Load(*ad, i);
        // One second per request has to cover the default load delay, or nothing would count as
        // filled.
        provider.Advance(i + 1);
        filled += ad->IsLoaded();
    }
    // 400 even draws average 200 with a standard deviation of 10, so these limits lie five
    // deviations out.
    EXPECT_GT(filled, 150);
    EXPECT_LT(filled, 250);
}

TEST(AdsProviderTest, VideoCountsDownAndClosingEarlyReportsNoReward) {
    HouseAdProvider provider(ServicesSettings{}, 3);
    auto video = provider.Create(HouseAd::Format::RewardedVideo, "unit");
    std::atomic<int> rewarded{0}, closed{0};
    video->handlers.rewarded = [&] { ++rewarded; };
    video->handlers.closed = [&] { ++closed; };
    provider.Load(*video, 0);
    provider.Advance(1);
    ASSERT_TRUE(provider.Show(*video, 1));
    provider.Advance(3.5);
    // Shown at 1 and read at 3.5, the video has played 2.5 s of its 5.
    EXPECT_DOUBLE_EQ(video->secondsLeft(), 2.5);
    provider.Close(*video);
    // Goes past 6, when the video would have ended, to show that no reward follows the early
    // close.
    provider.Advance(10);
    provider.callbacks().WaitUntilIdle();
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(provider.Show(*video, 10)) << "a closed video has to load again";
}

}  // namespace
