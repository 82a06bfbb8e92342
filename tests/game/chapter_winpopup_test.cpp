#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Text.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopup.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "scenes/SceneCatalog.h"

namespace {

using engine::GameObject;

// A video the test watches to the end, or closes early.
class TestVideo : public engine::Component, public RewardedVideo {
public:
    int asked = 0;
    bool watchedToEnd = true;
    void Awake() override { ComponentSlot<RewardedVideo>::Register(this, *this); }
    void ShowReward(std::function<void()> onReward) override {
        ++asked;
        if (watchedToEnd) onReward();
    }
};

// The chapter screen with a win popup over it, on the virtual clock.
class WinPopupTest : public ChapterScreenWorldTest {
protected:
    void SetUp() override {
        OpenChapterScreen();
        GameObject* root = GameObject::Create("WinPopupUnderTest");
        popup_ = root->AddComponent<WinPopup>();
        popup_->loadPercent = GameObject::Create("Marker", &root->transform());
        popup_->nextObj = GameObject::Create("Next", &root->transform());
        popup_->percentText = GameObject::Create("Percent", &root->transform())->AddComponent<engine::Text>();
        popup_->levelNameText = GameObject::Create("Title", &root->transform())->AddComponent<engine::Text>();
        video_ = GameObject::Create("Video")->AddComponent<TestVideo>();
        Frame();
    }

    GameChapterController& screen() { return *GameChapterController::instance(); }
    WinPopup& popup() { return *popup_; }
    std::int64_t Coins() { return PenManager::instance()->dataOfUser->coin; }
    engine::Vec3 Marker() { return popup().loadPercent->transform().localPosition(); }
    std::string Percent() { return popup().percentText->text; }

    void WinCurrentLevel() {
        screen().SetDoneCheck();
        Seconds(screen().timeOfAnim + 0.1);
    }

    WinPopup* popup_ = nullptr;
    TestVideo* video_ = nullptr;
};

TEST(WinPopupGiftBar, MarkerPositionsClimbInTenSteps) {
    const auto positions = WinPopup::GiftBarPositions();
    const float ys[10] = {-280, -250, -220, -190, -165, -135, -105, -75, -45, -15};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(positions[i].x, -135.f + 15.f * i) << i;
        EXPECT_FLOAT_EQ(positions[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(positions[i].z, 0) << i;
    }
}

TEST_F(WinPopupTest, TheWinOpensThePopupInsteadOfTheNextLevel) {
    WinCurrentLevel();
    EXPECT_TRUE(popup().IsShown());
    EXPECT_EQ(popup().levelNameText->text, "Level Completed !");
    EXPECT_EQ(popup().idLevelMod10, 0);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
}

TEST_F(WinPopupTest, TheGiftBarMovesOneStepAfterAPause) {
    WinCurrentLevel();
    // The popup opened 0.1 s ago on the first level: 0% at the first mark.
    EXPECT_EQ(Percent(), "0%");
    EXPECT_FLOAT_EQ(Marker().y, popup().listPos[0].y);
    Seconds(1.5);
    EXPECT_EQ(Percent(), "10%");
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Marker().x, popup().listPos[1].x);
    EXPECT_FLOAT_EQ(Marker().y, popup().listPos[1].y);
}

TEST_F(WinPopupTest, TheNextButtonAppearsAfterThreeSeconds) {
    WinCurrentLevel();
    EXPECT_FLOAT_EQ(popup().nextObj->transform().localScale().x, 0);
    Seconds(3.3);
    EXPECT_FLOAT_EQ(popup().nextObj->transform().localScale().x, 1);
}

TEST_F(WinPopupTest, NextGrantsFiftyCoinsForAFirstWinAndLeadsOn) {
    WinCurrentLevel();
    const auto before = Coins();
    popup().OnNextButtonClick();
    Seconds(3);
    EXPECT_EQ(Coins(), before + WinPopup::kNextCoins);
    EXPECT_FALSE(popup().IsShown());
    EXPECT_EQ(screen().keyword->text.empty(), false);
}

TEST_F(WinPopupTest, TheVideoGrantsTwoHundredCoinsOnceAndNoFifty) {
    WinCurrentLevel();
    const auto before = Coins();
    popup().OnWatchVideoButtonClick();
    Frame();
    popup().OnWatchVideoButtonClick();
    EXPECT_EQ(video_->asked, 1);
    Seconds(8);
    EXPECT_EQ(Coins(), before + 200);
    EXPECT_FALSE(popup().IsShown());
}

TEST_F(WinPopupTest, AVideoClosedEarlyGrantsNothingAndThePopupStays) {
    WinCurrentLevel();
    video_->watchedToEnd = false;
    const auto before = Coins();
    popup().OnWatchVideoButtonClick();
    popup().OnWatchVideoButtonClick();
    Seconds(8);
    EXPECT_EQ(video_->asked, 2);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(popup().isWatchVideo);
    EXPECT_TRUE(popup().IsShown());
}

}  // namespace

namespace {

struct AfterWinCase {
    int frontierLevelId;
    ResultGameMode::AfterWin expected;
};

class AfterWinDecision : public ::testing::TestWithParam<AfterWinCase> {
protected:
    void SetUp() override { SectionSettings::idGetSupriseBox = SectionSettings::idUnlockPen = 0; }
    void TearDown() override { SetUp(); }
};

using AW = ResultGameMode::AfterWin;

TEST_P(AfterWinDecision, EveryFourthLevelThatIsNotATenthGivesTheBox) {
    EXPECT_EQ(ResultGameMode::Decide(GetParam().frontierLevelId), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FrontierLevels, AfterWinDecision,
                         ::testing::Values(AfterWinCase{1, AW::Nothing}, AfterWinCase{3, AW::Nothing},
                                           AfterWinCase{4, AW::SurpriseBox}, AfterWinCase{8, AW::SurpriseBox},
                                           AfterWinCase{10, AW::LevelUp}, AfterWinCase{12, AW::SurpriseBox},
                                           AfterWinCase{16, AW::SurpriseBox}, AfterWinCase{20, AW::LevelUp},
                                           AfterWinCase{24, AW::SurpriseBox}, AfterWinCase{28, AW::SurpriseBox},
                                           AfterWinCase{30, AW::LevelUp}, AfterWinCase{40, AW::LevelUp},
                                           AfterWinCase{13, AW::Nothing}));

TEST_F(AfterWinDecision, EachPanelIsShownOncePerFrontierLevelInARun) {
    SectionSettings::idGetSupriseBox = 4;
    SectionSettings::idUnlockPen = 10;
    EXPECT_EQ(ResultGameMode::Decide(4), AW::Nothing);
    EXPECT_EQ(ResultGameMode::Decide(10), AW::Nothing);
    EXPECT_EQ(ResultGameMode::Decide(8), AW::SurpriseBox);
}

}  // namespace
