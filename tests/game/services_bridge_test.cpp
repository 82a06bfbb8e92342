/*
 * Exercises Bridge inside the game world that ServicesWorldTest supplies: analytics lines, web
 * links, ad calls, stored game length and the cross-ads scale. Tests that need the fixture's usual
 * set-up call MakeServices first, act through bridge_ and read the result back from
 * AnalyticsLines, PlayerPrefs or a ComponentSlot. The settings tests feed JSON text to
 * ServicesSettings and compare with a default-constructed one, so they need no backend. Link and
 * scale cases are tables in which one row becomes one test.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "services_test_world.h"

namespace {

using BridgeTest = ServicesWorldTest;

TEST_F(BridgeTest, LevelEventsLogTheNumberedEventAndSetTheUserProperty) {
    MakeServices();
    bridge_->LoadLevelEvent("12");
    bridge_->CompleteLevelEvent("3");
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "lv_loaded12");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["user_property"], "lv_loaded");
    EXPECT_EQ(lines[1]["value"], "lv12");
    EXPECT_EQ(lines[2]["event"], "lv_completed3");
    EXPECT_EQ(lines[3]["user_property"], "lv_completed");
    EXPECT_EQ(lines[3]["value"], "lv3");
}

TEST_F(BridgeTest, OnDeviceRecognizerIsReportedAndTheWebOneIsNot) {
    MakeServices();
    Frame();
    RecognizerUseReport* report = ComponentSlot<RecognizerUseReport>::Get();
    // Comparing the slot's interface pointer with bridge_ proves that this very object registered
    // itself, not just some implementation.
    ASSERT_EQ(report, bridge_);
    report->ClassifyGameMode(false);
    EXPECT_TRUE(AnalyticsLines().empty());
    report->ClassifyGameMode(true);
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "used_api_offline");
}

struct LinkCase {
    const char* url;
    bool opened;
};

// Only WithParamInterface is added here, because ServicesWorldTest already brings the gtest
// fixture base and TestWithParam would bring a second one.
class BridgeLinkTest : public ServicesWorldTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(BridgeLinkTest, OnlyHttpAndHttpsAddressesOpen) {
    EXPECT_EQ(Bridge::OpenLink(GetParam().url), GetParam().opened) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Bridge, BridgeLinkTest,
                         ::testing::Values(LinkCase{"https://doodle-atlas.example.org/store", true},
                                           LinkCase{"http://doodle-atlas.example.org/", true},
                                           LinkCase{"HTTPS://example.org/x", true},
                                           LinkCase{"ftp://example.org/file", false},
                                           LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"market://details?id=x", false},
                                           LinkCase{"https://", false}, LinkCase{"", false}));

TEST_F(BridgeTest, AWholeNumberSettingBeyondItsRangeKeepsTheDefault) {
    // Cut down to 32 bits, 4294967296 would turn into 0 and 18446744073709551615 into -1, so a
    // reader that merely narrowed the number would not keep the default.
    for (const char* wait : {"1e20", "-1e300", "4294967296", "18446744073709551615"}) {
        SCOPED_TRACE(wait);
        const ServicesSettings settings = ServicesSettings::FromJsonText(
            std::string(R"({"messagesWaitSeconds": )") + wait + R"(, "servicesUrl": "http://127.0.0.1:9"})");
        EXPECT_EQ(settings.messagesWaitSeconds, ServicesSettings{}.messagesWaitSeconds);
        EXPECT_EQ(settings.servicesUrl, "http://127.0.0.1:9") << "the other settings are still read";
    }
    EXPECT_EQ(ServicesSettings::FromJsonText(R"({"messagesWaitSeconds": 7})").messagesWaitSeconds, 7);
}

TEST_F(BridgeTest, ASettingOfTheWrongTypeKeepsItsDefaultAndTheOthersAreRead) {
    const ServicesSettings settings = ServicesSettings::FromJsonText(
        R"({"ads": {"fillRate": "all", "bannerUnit": "house-banner-2"}, "servicesUrl": "http://127.0.0.1:9",
            "notificationsAllowed": "yes", "messagesWaitSeconds": 3})");
    EXPECT_EQ(settings.fillRate, ServicesSettings{}.fillRate);
    EXPECT_EQ(settings.bannerUnit, "house-banner-2");
    EXPECT_EQ(settings.servicesUrl, "http://127.0.0.1:9");
    EXPECT_EQ(settings.notificationsAllowed, ServicesSettings{}.notificationsAllowed);
    EXPECT_EQ(settings.messagesWaitSeconds, 3);
}

TEST_F(BridgeTest, LinkSettingsComeFromTheFileAndABadOneIsRefused) {
    const ServicesSettings settings = ServicesSettings::FromJsonText(
        R"({"links": {"rate": "file:///tmp/x", "facebook": "https://example.org/fb"}, "ads": {"fillRate": 0.25}})");
    // Reading keeps the address as written; the refusal comes only when OpenLink is asked to open
    // it.
    EXPECT_EQ(settings.rateUrl, "file:///tmp/x");
    EXPECT_EQ(settings.fillRate, 0.25);
    EXPECT_EQ(settings.rewardedVideoSeconds, 5.0) << "keys left out keep their defaults";
    EXPECT_FALSE(Bridge::OpenLink(settings.rateUrl));
    EXPECT_TRUE(Bridge::OpenLink(settings.facebookUrl));
    const ServicesSettings shipped = ServicesSettings::Load();
    for (const std::string& url : {shipped.rateUrl, shipped.facebookUrl, shipped.instagramUrl, shipped.twitterUrl,
                                   shipped.youtubeUrl, shipped.privacyUrl, shipped.moreGamesUrl}) {
        EXPECT_TRUE(engine::Application::IsWebAddress(url)) << url;
    }
    EXPECT_EQ(shipped.fillRate, 1.0) << "offline players get every rewarded feature";
}

TEST_F(BridgeTest, OnlineGameLengthIsStoredUnderItsKey) {
    MakeServices();
    bridge_->SetTimegamePlayOnline(90);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SectionSettings::TimeIngamePlayOnline), 90);
}

struct ScaleCase {
    bool scalesWithScreen;
    float width, height, scale;
};

class BridgeCrossAdsScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(BridgeCrossAdsScaleTest, ContainerScaleFollowsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    // The rows agree on one factor for both orientations: 1080/720 and 1920/1280 are both 1.5.
    // With scalesWithScreen false the factor stays 1 at 1920 by 1080.
    EXPECT_FLOAT_EQ(Bridge::CrossAdsScale(c.scalesWithScreen, c.width, c.height), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Bridge, BridgeCrossAdsScaleTest,
                         ::testing::Values(ScaleCase{true, 720, 1280, 1.0f}, ScaleCase{true, 1920, 1080, 1.5f},
                                           ScaleCase{true, 1080, 1920, 1.5f}, ScaleCase{false, 1920, 1080, 1.0f}));

TEST_F(BridgeTest, ASecondBridgeRemovesItselfAndTheFirstStaysRegistered) {
    MakeServices();
    Bridge* first = bridge_;
    auto* later = engine::GameObject::Create("Bridge2")->AddComponent<Bridge>(Settings());
    // The Ref is taken before the frame that removes the second bridge; it then tests false, while
    // the raw pointer later must not be used any more.
    engine::Ref<engine::GameObject> laterObject(&later->gameObject());
    Frame();
    EXPECT_EQ(Bridge::instance(), first);
    EXPECT_EQ(ComponentSlot<RewardedVideo>::Get(), first);
    EXPECT_FALSE(laterObject);
}

TEST_F(BridgeTest, WithoutShowAdsTheAdCallsDoNothing) {
    bridge_ = engine::GameObject::Create("Bridge")->AddComponent<Bridge>(Settings());
    Frame();
    EXPECT_FALSE(bridge_->isAvailableVideoAds());
    bool granted = false;
    bridge_->ShowReward([&] { granted = true; });
    bridge_->ShowInterstitial();
    bridge_->HideBanner();
    // A frame passes before the check, so that a reward granted with a delay would be caught too.
    Frame();
    EXPECT_FALSE(granted);
}

}  // namespace
