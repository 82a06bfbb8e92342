/*
 * Plays the ad services on the virtual clock and checks when full-screen ads may appear, when a
 * reward is paid and how failed loads are retried. Tests call the game's side through bridge_,
 * look at the result through ads_, and steer the ad provider through its settings. MakeServices
 * has to come first, since it sets up both pointers' services. Time moves only through the
 * stepping calls, and a request is followed by a step before its effect is checked.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "services_test_world.h"

namespace {

using AdsTest = ServicesWorldTest;

TEST_F(AdsTest, NoInterstitialInTheFirstThirtySecondsThenOneWhenLoaded) {
    MakeServices();
    // One second short of the 30 second gap; the two seconds added further down bring the clock to
    // 31, just past it.
    StepSeconds(29);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_FALSE(InterstitialShowing());
    EXPECT_TRUE(AnalyticsLines().empty()) << "inside the gap nothing is due, so nothing is missed";
    StepSeconds(2);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_TRUE(InterstitialShowing());
    EXPECT_EQ(ads_->interstitialAd()->state(), HouseAd::State::Loading) << "the next one is asked for at once";
}

TEST_F(AdsTest, StartUpDeclaresNoConsentThePlayerDidNotGive) {
    // Lines logged earlier are taken out first, so the search below covers start-up alone.
    engine::Log::TakeRecentLines();
    MakeServices();
    Step();
    std::string log;
    for (const auto& line : engine::Log::TakeRecentLines()) log += line.text + "\n";
    EXPECT_NE(log.find("Ads consent: not needed"), std::string::npos) << log;
    EXPECT_EQ(log.find("granted"), std::string::npos) << log;
    EXPECT_NE(log.find("Adapter: house is initialized."), std::string::npos) << log;
}

struct SpacingCase {
    double secondsAfterVideoClosed;
    bool shows;
};

class AdsSpacingTest : public ServicesWorldTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(AdsSpacingTest, InterstitialCountsFromTheEndOfTheRewardedVideo) {
    MakeServices();
    StepSeconds(40);
    // At 40 s the opening gap is long over, so what holds the interstitial back later can only be
    // the video. It closes at about 46 s; an ask 10 s after that is refused although 56 s have
    // passed since the start.
    bridge_->ShowReward([] {});
    StepSeconds(6);
    ads_->CloseFullScreenAd();
    Step();
    ASSERT_NEAR(ads_->timecallshowinter(), engine::Time::time(), 0.05);
    StepSeconds(GetParam().secondsAfterVideoClosed);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_EQ(InterstitialShowing(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsSpacingTest, ::testing::Values(SpacingCase{10, false}, SpacingCase{31, true}));

TEST_F(AdsTest, RemoteGapOfSixtySecondsHoldsTheInterstitialBack) {
    // Set before the services are made, so that they run with this gap from the start: 45 s is too
    // early, 45 + 16 = 61 s is enough.
    GlobalVariable::timerad = 60.0f;
    MakeServices();
    StepSeconds(45);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_FALSE(InterstitialShowing());
    StepSeconds(16);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_TRUE(InterstitialShowing());
}

TEST_F(AdsTest, ReturningFromTheBackgroundAsksButTheGapStillApplies) {
    MakeServices();
    StepSeconds(10);
    // No ShowInterstitial here: the return from pause makes the request by itself. The refused one
    // at 10 s does not restart the gap, or the return at 35 s would come only 25 s into it and be
    // refused too.
    world().SetPaused(true);
    world().SetPaused(false);
    Step();
    EXPECT_FALSE(InterstitialShowing());
    StepSeconds(25);
    world().SetPaused(true);
    world().SetPaused(false);
    Step();
    EXPECT_TRUE(InterstitialShowing());
}

TEST_F(AdsTest, FailedInterstitialLoadsWaitFiveTenFifteenFifteenAndASuccessResets) {
    // Every load fails until failureRate is set to 0 further down.
    MakeServices(Settings(1.0, 1.0));
    std::vector<double> requestTimes;
    const HouseAd* seen = nullptr;
    std::vector<float> waits;
    while (requestTimes.size() < 5) {
        Step();
        // A new request brings a new ad object, so a changed pointer marks the moment of a
        // request. The old pointer is only compared, never followed.
        if (ads_->interstitialAd() != seen) {
            seen = ads_->interstitialAd();
            requestTimes.push_back(engine::Time::time());
            waits.push_back(ads_->timeReloadIntersitial());
        }
        ASSERT_LT(engine::Time::time(), 120) << "the reload stopped";
    }
    const double loadDelay = ServicesSettings{}.loadDelaySeconds;
    const std::vector<double> expectedGaps{5, 10, 15, 15};
    for (size_t i = 0; i < expectedGaps.size(); ++i) {
        // A failure is known only after the load delay and the wait starts then, so the time
        // between two requests is the sum of both. The wait grows by 5 s and stops growing at 15
        // s.
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], loadDelay + expectedGaps[i], 0.1) << "gap " << i;
    }
    // The fifth request is still under way, so it is the one that succeeds, with no 15 s wait
    // before it.
    ads_->provider().settings().failureRate = 0;
    StepSeconds(1);
    EXPECT_TRUE(ads_->interstitialAd()->IsLoaded());
    EXPECT_EQ(ads_->timeReloadIntersitial(), 0.0f);
    ads_->provider().settings().failureRate = 1;
    // Lets the gap run out so that the loaded ad can be shown. Showing it asks for the next one,
    // and that load is the failure that sets the wait to 5 s.
    StepSeconds(30);
    bridge_->ShowInterstitial();
    StepSeconds(1);
    EXPECT_EQ(ads_->timeReloadIntersitial(), 5.0f) << "the first failure after a success waits 5 s again";
}

TEST_F(AdsTest, DueInterstitialThatIsNotLoadedLogsTheMissOnly) {
    // With this setting no ad gets loaded, so at 31 s the request is due but has nothing to show.
    MakeServices(Settings(0.0));
    StepSeconds(31);
    bridge_->ShowInterstitial();
    Step();
    EXPECT_FALSE(InterstitialShowing());
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "interstitial_missed");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
}

struct RewardCase {
    double closeAfterSeconds;
    int grants;
};

class AdsRewardTest : public ServicesWorldTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsRewardTest, RewardOnlyForAVideoWatchedToTheEnd) {
    MakeServices();
    StepSeconds(1);
    ASSERT_TRUE(bridge_->isAvailableVideoAds());
    int grants = 0;
    bridge_->ShowReward([&] { ++grants; });
    StepSeconds(GetParam().closeAfterSeconds);
    ads_->CloseFullScreenAd();
    StepSeconds(1);
    EXPECT_EQ(grants, GetParam().grants);
    EXPECT_TRUE(bridge_->isAvailableVideoAds()) << "the next video is loaded after the close";
}

// The video counts as watched somewhere between 4.5 and 5.5 s; closing it at 4.5 s still pays
// nothing.
INSTANTIATE_TEST_SUITE_P(Ads, AdsRewardTest,
                         ::testing::Values(RewardCase{0.5, 0}, RewardCase{4.5, 0}, RewardCase{5.5, 1}));

TEST_F(AdsTest, ProviderCallbacksComeFromAnotherThreadAndRewardsRunOnTheMainThread) {
    MakeServices();
    StepSeconds(1);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id rewardThread;
    std::thread::id handlerThread;
    auto probe = ads_->provider().Create(HouseAd::Format::Interstitial, "probe");
    // The handler is in place before Load, so the provider's answer finds it. This probe goes to
    // the provider directly and so shows which thread the raw callbacks use, while the reward
    // below takes the game's own path.
    probe->handlers.loaded = [&] { handlerThread = std::this_thread::get_id(); };
    ads_->provider().Load(*probe, engine::Time::unscaledTime());
    bridge_->ShowReward([&] { rewardThread = std::this_thread::get_id(); });
    StepSeconds(6);
    ads_->CloseFullScreenAd();
    StepSeconds(0.5);
    EXPECT_EQ(handlerThread, ads_->provider().callbacks().Id());
    EXPECT_NE(handlerThread, mainThread);
    EXPECT_EQ(rewardThread, mainThread);
}

TEST_F(AdsTest, RewardReachesTheAskerOnlyAfterBothQueuesAndTheClose) {
    MakeServices();
    StepSeconds(1);
    bool granted = false;
    bridge_->ShowReward([&] { granted = true; });
    while (!ads_->getrewardBasedVideo()->rewardEarned()) Step();
    EXPECT_FALSE(granted) << "the provider's report is only queued";
    // Two frames let the report pass through both queues, so from here only the open video can
    // hold the reward back.
    Frame();
    Frame();
    EXPECT_FALSE(granted) << "the reward waits while its video still covers the screen";
    ads_->CloseFullScreenAd();
    Frame();
    Frame();
    EXPECT_TRUE(granted) << "and comes once the player has closed it";
}

TEST_F(AdsTest, NoVideoShowsTheLoadingPopupAndGrantsNothing) {
    MakeServices(Settings(0.0));
    auto* popup = engine::GameObject::Create("LoaddingAdsPopup");
    popup->SetActive(false);
    // The test keeps its own pointer to the popup, because it is this very object that gets
    // switched on.
    bridge_->PrefabNoVideo = engine::Ref<engine::GameObject>(popup);
    StepSeconds(1);
    bool granted = false;
    bridge_->ShowReward([&] { granted = true; });
    StepSeconds(8);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(granted);
}

TEST_F(AdsTest, BannerAskedForWhileLoadingAppearsAndHides) {
    MakeServices();
    // One step is too short for the banner to load. It appears later without a second request, so
    // the first one is remembered.
    Step();
    EXPECT_FALSE(ads_->provider().BannerVisible());
    StepSeconds(1);
    EXPECT_TRUE(ads_->provider().BannerVisible()) << "the facade's start asks for the banner";
    bridge_->HideBanner();
    Step();
    EXPECT_FALSE(ads_->provider().BannerVisible());
}

TEST_F(AdsTest, ASecondShowAdsDestroysItselfAndTheFirstStays) {
    MakeServices();
    ShowAds* first = ads_;
    auto* later = engine::GameObject::Create("ShowAds2")->AddComponent<ShowAds>(Settings());
    // The Ref turns false when its object is destroyed; a raw pointer could not tell.
    engine::Ref<engine::GameObject> laterObject(&later->gameObject());
    Step();
    EXPECT_EQ(ShowAds::Instance(), first);
    EXPECT_FALSE(laterObject);
}

}  // namespace
