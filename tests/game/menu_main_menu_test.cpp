/*
 * Plays through the main menu as a player would: launching, entering either mode, answering its
 * prompts, naming the player and leaving with Escape. Most tests store progress first, launch, act
 * through the menu's methods or by pressing named buttons, let game time pass, and then read the
 * scene, the game state and the stored settings. The stored values have to be in place before the
 * launch they are meant to affect. Later tests measure the canvas fit and the scrolling background
 * in numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/chapter/LevelAnimationPopup.h"
#include "game/core/CanvasScaleMainMenu.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameHandler.h"
#include "game/core/LoopBackGroundMain.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/ListAutoDrawBasic.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "game/services/ShowAds.h"
#include "menu_world.h"

namespace {

using engine::PlayerPrefs;

class MainMenuTest : public MenuWorldTest {
protected:
    // The name of the animation on track 0, or an empty string when that track plays nothing.
    static std::string OnlineAnimation() {
        auto entry = menu().buttonStartOnline->animationState()->GetCurrent(0);
        return entry ? entry->animation().name : std::string();
    }
    // Looked up through the manager on every call, so it is not tied to the profile object of an
    // earlier launch.
    static DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    static GameState State() { return GameHandler::instance()->currentState; }
};

TEST_F(MainMenuTest, AFirstLaunchGoesStraightIntoChapterMode) {
    // False makes this the player's first launch: the menu is passed over for chapter mode, and
    // the stored mark becomes 1.
    Launch(false);
    EXPECT_EQ(Scene(), SectionSettings::GamePlayLevelMode);
    EXPECT_EQ(State(), GameState::ChapterMode);
    EXPECT_EQ(PlayerPrefs::GetInt(MainMenuController::FirstOpent), 1);
}

TEST_F(MainMenuTest, ALaterLaunchShowsTheMenuWithFreshGameWideState) {
    Launch();
    EXPECT_EQ(Scene(), SectionSettings::MainMenu);
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_TRUE(DataGamePlay::instance()->listDataGP.empty());
    EXPECT_EQ(menu().items[0]->text, std::to_string(profile().coin));
    EXPECT_EQ(menu().items[1]->text, std::to_string(profile().hint));
    // Coming back to the menu makes a new handler and result holder.
    DataGamePlay::instance()->listDataGP.resize(4);
    // The state and the four results are values a new menu would not have, so the checks below can
    // tell fresh objects from ones carried over.
    GameHandler::instance()->currentState = GameState::OnlineMode;
    engine::SceneManager::LoadScene(SectionSettings::MainMenu);
    Frame(2);
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_TRUE(DataGamePlay::instance()->listDataGP.empty());
}

TEST_F(MainMenuTest, OnlineModeOpensOnceTheTenthLevelIsWon) {
    struct Case {
        int lastWin;
        const char* animation;
        bool open;
    };
    // The two cases sit on either side of the limit. Levels count from zero, so a last win of 8 is
    // the ninth level and keeps the mode locked, while 9 is the tenth and opens it.
    for (Case c : {Case{8, "idle_lock", false}, Case{9, "idle_online", true}}) {
        SCOPED_TRACE(c.lastWin);
        SectionSettings::LastWinLevel(c.lastWin);
        PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
        Launch();
        EXPECT_EQ(OnlineAnimation(), c.animation);
        EXPECT_EQ(menu().textLockOnline->activeSelf(), !c.open);
        // Play() reports whether an entry started. When locked it returns false, and the loading
        // panel and the state stay as they were.
        EXPECT_EQ(menu().Play(), c.open);
        Seconds(1);
        EXPECT_EQ(menu().panelLoading->activeSelf(), c.open);
        EXPECT_EQ(State(), c.open ? GameState::OnlineMode : GameState::MainMenu);
        Restart();
    }
}

TEST_F(MainMenuTest, TheOnlineLoadingScreenRunsItsTimeAndOpensTheGame) {
    SectionSettings::LastWinLevel(9);
    PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
    Launch();
    ASSERT_TRUE(menu().Play());
    EXPECT_FALSE(menu().Play());  // an entry is in progress
    Seconds(1);
    // The loading time lies within a range rather than being fixed, so only its bounds can be
    // checked.
    EXPECT_GE(menu().timeNextScene, MainMenuController::kLoadingMinSeconds);
    EXPECT_LE(menu().timeNextScene, MainMenuController::kLoadingMaxSeconds);
    EXPECT_FALSE(menu().buttonStartClassic->gameObject().activeInHierarchy());
    // The loading screen has its way back.
    Press("Canvas/PanelLoading/Back");
    Frame(2);
    EXPECT_EQ(Scene(), SectionSettings::MainMenu);
    EXPECT_EQ(State(), GameState::MainMenu);
    // Left to run its time, it opens the Online game.
    Frame();
    // Succeeds only if going back also ended the entry in progress, which made the second call
    // above return false.
    ASSERT_TRUE(menu().Play());
    // Waiting out the longest time plus two seconds covers whichever loading time was picked.
    Seconds(MainMenuController::kLoadingMaxSeconds + 2);
    EXPECT_EQ(Scene(), SectionSettings::GamePlay);
    EXPECT_EQ(State(), GameState::OnlineMode);
}

TEST_F(MainMenuTest, TheChapterButtonOpensANewChapterThroughItsIntroduction) {
    // The current level is 20 in both rounds. With 21 as the last processing level the button
    // leads straight to the game; with 20, equal to the current level, the introduction plays
    // first.
    for (int processing : {21, 20}) {
        SCOPED_TRACE(processing);
        SectionSettings::CurrentLevel(20);
        SectionSettings::LastProcessingLevel(processing);
        // The last win stays one behind the processing level: 20 in the first round, 19 in the
        // second.
        SectionSettings::LastWinLevel(processing - 1);
        PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
        Launch();
        Press("Canvas/ButtonClassic");
        EXPECT_TRUE(menu().isClick);
        Press("Canvas/ButtonClassic");  // ignored while the entry runs
        Seconds(2);
        EXPECT_EQ(State(), GameState::ChapterMode);
        if (processing == 21) {
            EXPECT_EQ(Scene(), SectionSettings::GamePlayLevelMode);
        } else {
            EXPECT_EQ(Scene(), SectionSettings::MainMenu);
            EXPECT_TRUE(menu().panelLevelAnimationPopup->IsShown());
            // The skip button is pressed only after its delay has passed. Skipping leads on to the
            // world map, whose own button then opens the game.
            Seconds(LevelAnimationPopup::kSkipButtonDelay);
            Press("Canvas/LevelAnimationPopup/SkipButton");
            Seconds(6);
            Press("Canvas/WorldMapPopup/BtnNextScene");
            Seconds(2);
            EXPECT_EQ(Scene(), SectionSettings::GamePlayLevelMode);
        }
        Restart();
    }
}

// The stored word "Unlocked" is a request to start Online mode on launch, and "isUnlocked" is what
// remains once it has been used.
TEST_F(MainMenuTest, TheStartOnlineRequestIsUsedOnlyByAnEntryThatStarts) {
    struct Case {
        int lastWin;
        bool laterLaunch;
        const char* storedAfter;
        const char* scene;
    };
    // Only the first case uses up the request. With a last win of 8 the mode is still locked, and
    // on a first launch chapter mode takes over, so in both the word stays for another time.
    for (Case c : {Case{9, true, "isUnlocked", "MainMenu"}, Case{8, true, "Unlocked", "MainMenu"},
                   Case{9, false, "Unlocked", "GamePlayLevelMode"}}) {
        SCOPED_TRACE(std::to_string(c.lastWin) + (c.laterLaunch ? " later" : " first"));
        SectionSettings::LastWinLevel(c.lastWin);
        PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, "Unlocked");
        Launch(c.laterLaunch);
        EXPECT_EQ(PlayerPrefs::GetString(SectionSettings::isUnlockedOnline), c.storedAfter);
        EXPECT_EQ(Scene(), c.scene);
        // The scene is still the menu at this point, so the state is what shows that the Online
        // entry has begun.
        if (std::string(c.storedAfter) == "isUnlocked") EXPECT_EQ(State(), GameState::OnlineMode);
        Restart();
    }
}

TEST_F(MainMenuTest, TheMenuAsksForARatingAtTheTenthOnlineGame) {
    // The prompt answers to exactly ten games: 10 shows it and sets the count back to 0, while 11
    // shows nothing and stays 11.
    for (int count : {10, 11}) {
        SCOPED_TRACE(count);
        Launch();
        profile().playCountRate = count;
        // The count must be saved before Relaunch, since the new launch is meant to find it in the
        // stored profile.
        DataUser::instance()->SaveDataFormFile(PenManager::instance()->dataOfUser);
        Relaunch();
        PanelRate& prompt = *menu().panelRate;
        EXPECT_EQ(profile().playCountRate, count == 10 ? 0 : count);
        EXPECT_EQ(prompt.IsShown(), count == 10);
        Restart();
    }
}

TEST_F(MainMenuTest, TheUnlockAnnouncementShowsOnceAndStoresOnlyARealClose) {
    SectionSettings::LastWinLevel(9);
    // The launch runs a tenth of a second past the announcement's delay, which catches the panel
    // shown but not yet fully open.
    Launch(true, MainMenuController::kAnnouncementDelay + 0.1);
    PanelUnlockOnline& panel = *menu().panelUnlockOnline;
    EXPECT_TRUE(panel.IsShown());
    EXPECT_FALSE(panel.isCompleteAnimOpen);
    panel.OnClose();  // still opening: ignored
    EXPECT_TRUE(PlayerPrefs::GetString(SectionSettings::isUnlockedOnline).empty());
    // Long enough for the opening to finish, after which a close counts and is stored.
    Seconds(0.6);
    EXPECT_TRUE(panel.isCompleteAnimOpen);
    panel.OnClose();
    EXPECT_EQ(PlayerPrefs::GetString(SectionSettings::isUnlockedOnline), "isUnlocked");
    Seconds(0.5);
    EXPECT_FALSE(panel.IsShown());
    Relaunch();
    // The stored mark outlives the launch, so the announcement does not come back.
    EXPECT_FALSE(menu().panelUnlockOnline->IsShown());
}

// The menu's sketchbook draws in the pen in use, restarts at once in a newly chosen pen's ink,
// and is put away for good when an Online game starts.
TEST_F(MainMenuTest, TheDemonstrationDrawerDrawsInTheChosenPenUntilOnlineModeStarts) {
    SectionSettings::LastWinLevel(9);
    PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
    Launch();
    AutoDrawBasic* drawer = menu().autoDrawBasic.get();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(Find("Canvas/PanelAutoDraw/AutoDrawBasic"), &drawer->gameObject());
    const auto& drawers = ListAutoDrawBasic::instance()->autoDrawBasics;
    EXPECT_NE(std::find(drawers.begin(), drawers.end(), engine::Ref<AutoDrawBasic>(drawer)), drawers.end());
    PenManager& pens = *PenManager::instance();
    // A new player draws with the first pen, so the demonstration starts with that pen's line.
    EXPECT_EQ(drawer->lineRenderer, pens.listPens[0]->skin);
    // Drawing on, sample after sample (a finished one leaves the sketchbook blank for a second).
    int mostPoints = 0;
    // Three seconds at 60 frames a second. The highest count is kept because the number of points
    // drops back when a sample ends, so a single reading could find a blank page.
    for (int frame = 0; frame < 180; ++frame) {
        Frame();
        mostPoints = std::max(mostPoints, drawer->PointsDrawn());
    }
    EXPECT_GT(mostPoints, 5);
    const std::string& word = drawer->tempListAutoDraw.front().word;
    EXPECT_EQ(drawer->keywordText->text, "This is the " + engine::Localization::GetTranslation("LV_" + word));
    // A pen the player owns, chosen in the pen panel.
    PenItem& fire = *pens.listPens[11];
    // Both flags are set so that the pen counts as owned and usable before it is clicked.
    fire.receive = fire.unlock = true;
    menu().ChangePen();
    Frame();
    // No frame runs between the click and the checks, so the new line and effect, the first line
    // index and the emptied line must all be in place when the click returns.
    PenUIManager::instance()->listPens[11]->OnPenButtonClick();
    EXPECT_EQ(drawer->lineRenderer, fire.skin);
    EXPECT_EQ(drawer->tempEffectPen, fire.effect);
    EXPECT_EQ(drawer->indexLine, 0);
    EXPECT_EQ(drawer->listLine.front()->positionCount(), 0);
    menu().CloseChangePen();
    ASSERT_TRUE(menu().Play());
    // By now the Online entry has stopped the drawer for good: its lines are gone and its panel is
    // switched off, not just paused.
    Seconds(1);
    EXPECT_TRUE(drawer->endDraw);
    EXPECT_TRUE(drawer->listLine.empty());
    EXPECT_FALSE(menu().panelAutoDraw->activeSelf());
}

// The sketchbook's caption follows a change of language at once, as every text does.
TEST_F(MainMenuTest, TheDemonstrationCaptionFollowsTheLanguage) {
    Launch();
    AutoDrawBasic& drawer = *menu().autoDrawBasic;
    for (const char* language : {"Japanese", "Russian", "English"}) {
        engine::Localization::SetCurrentLanguage(language);
        Frame();
        // The word is read again for each language, since the drawer may have moved on to another
        // sample in the meantime.
        const std::string word = engine::Localization::GetTranslation("LV_" + drawer.tempListAutoDraw.front().word);
        EXPECT_EQ(drawer.keywordText->text, engine::Localization::GetTranslation("UI_ThisIsThe") + " " + word) << language;
    }
}

TEST_F(MainMenuTest, EscapeQuitsOnlyFromTheBareMenu) {
    Launch();
    menu().Setting();
    Frame();
    // Sent one frame after the settings were asked for. The panel is still opening, so this press
    // must neither quit nor count as a close.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_FALSE(world().quitRequested());
    Seconds(1);
    engine::Input::QueueKey(engine::KeyCode::Escape);  // closes the open settings
    Seconds(1);
    EXPECT_FALSE(menu().panelSetting->IsShown());
    // With no panel left over the menu, the same key now asks to quit.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(world().quitRequested());
}

// Back over a full-screen ad closes the ad, and only the ad.
TEST_F(MainMenuTest, EscapeOverAnAdClosesTheAdAndLeavesTheMenu) {
    Launch();
    Seconds(1);  // the video has loaded
    ShowAds::Instance()->ShowAd([] {});
    Seconds(0.5);
    // Needed before the key is sent: with no ad on screen the press would go to the bare menu and
    // ask to quit.
    ASSERT_NE(ShowAds::Instance()->provider().ShowingFullScreen(), nullptr);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(ShowAds::Instance()->provider().ShowingFullScreen(), nullptr);
    EXPECT_FALSE(world().quitRequested());
}

TEST_F(MainMenuTest, TheNameFieldNamesThePlayerWhenEditingEnds) {
    Launch();
    auto* field = Find("Canvas/PlayerName")->GetComponent<engine::InputField>();
    field->ActivateInputField();
    engine::TextInput::QueueText("Linh");
    Frame();
    EXPECT_EQ(field->text(), "Linh");
    EXPECT_TRUE(field->isFocused());
    // The handler's name follows each edit, while the profile keeps its old name until editing
    // ends.
    EXPECT_EQ(GameHandler::instance()->playerName.text(), "Linh");
    EXPECT_EQ(profile().name, "");
    field->DeactivateInputField();
    EXPECT_EQ(profile().name, "Linh");
    EXPECT_EQ(GameHandler::instance()->playerName.text(), "Linh");
    field->ActivateInputField();
    // One backspace clears the whole name, not just its last letter. Ending the edit on an empty
    // field then gives a made-up name of "Player" and four more characters, 6 + 4 = 10.
    engine::TextInput::QueueKey(engine::TextEditKey::Backspace);
    Frame();
    field->DeactivateInputField();
    ASSERT_EQ(profile().name.size(), 10u);
    EXPECT_EQ(profile().name.substr(0, 6), "Player");
    EXPECT_EQ(field->text(), profile().name);
    Relaunch();
    EXPECT_EQ(Find("Canvas/PlayerName")->GetComponent<engine::InputField>()->text(), profile().name);
}

TEST_F(MainMenuTest, HintsGrantedOnTheMenuFlyToItsCounter) {
    Launch();
    const std::int64_t before = profile().hint;
    GameHandler::instance()->UpHint(3);
    Seconds(0.1);
    // A tenth of a second in, the icons are still on their way and the profile's count has not
    // moved.
    EXPECT_EQ(profile().hint, before);  // granted icon by icon as they land
    Seconds(3);
    EXPECT_EQ(profile().hint, before + 3);
    EXPECT_EQ(menu().items[1]->text, std::to_string(before + 3));
}

TEST_F(MainMenuTest, TheMenuCanvasFollowsAWindowThatChangesShape) {
    Launch();
    auto* canvas = Find("Canvas")->GetComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    engine::Input::SetScreenSize(1440, 1920);
    Frame(2);
    // 1440 / 1920 is 0.75, wide enough for the canvas to match height alone. The scale is then
    // 1920 / 1920 = 1, where matching width would give 1440 / 1080, about 1.33.
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1.f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
}

TEST(CanvasScaleMainMenuTest, MatchFollowsTheScreenShape) {
    CanvasScaleMainMenu fit;
    // The argument is width over height. Between 0.45 (1080x2400) and 0.5625 (1080x1920) the match
    // is 0.5; the narrower 0.4 gives 0, matching width, and the wider 0.6 gives 1, matching
    // height.
    EXPECT_FLOAT_EQ(fit.MatchFor(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(fit.MatchFor(0.6f), 1.f);
    EXPECT_FLOAT_EQ(fit.MatchFor(0.4f), 0.f);
    EXPECT_FLOAT_EQ(fit.MatchFor(0.45f), 0.5f);
    EXPECT_FLOAT_EQ(fit.MatchFor(0.5625f), 0.5f);
}

TEST_F(MainMenuTest, TheBackgroundScrollsDiagonallyAndJumpsBackByTwoStretches) {
    Launch();
    auto* loop = Find("Canvas/BackgroundMain")->GetComponent<LoopBackGroundMain>();
    const float d = loop->Stretch();
    // std::sin takes radians, so 45 here is not degrees: sin(45) is about 0.851 and the stretch
    // about 470. Reading it as degrees would give about 566 and fail.
    EXPECT_NEAR(d, 400 / std::sin(45.f), 0.01);
    float lowestX = 1e9f, highestX = -1e9f;
    // Twenty seconds of frames. At about 60 units a second the picture covers some 1200 units,
    // more than the 940 from one end to the other, so both extremes are met whatever the starting
    // point.
    for (int i = 0; i < 60 * 20; ++i) {
        Frame();
        const engine::Vec3 at = loop->image->transform().localPosition();
        // The path is a diagonal: x and y stay equal and opposite, also across the jump.
        EXPECT_NEAR(at.x, -at.y, 0.5f);
        lowestX = std::min(lowestX, at.x);
        highestX = std::max(highestX, at.x);
    }
    EXPECT_NEAR(lowestX, -d, 2);
    EXPECT_NEAR(highestX, d, 2);
}

// Under a panel's dimmed backdrop the menu holds still (its pattern, the mode buttons, the
// sketchbook), and it goes on from there once the panel has gone.
TEST_F(MainMenuTest, TheMenuHoldsStillUnderAPanelAndGoesOnOnceItHasGone) {
    Launch();
    auto* loop = Find("Canvas/BackgroundMain")->GetComponent<LoopBackGroundMain>();
    auto at = [&] { return loop->image->transform().localPosition(); };
    // Checks the buttons and the sketchbook together. The buttons' freeze flag runs opposite to
    // the drawer's enabled flag, hence the negation.
    auto moving = [&](bool expected) {
        EXPECT_EQ(menu().buttonStartClassic->freeze, !expected);
        EXPECT_EQ(menu().buttonStartOnline->freeze, !expected);
        EXPECT_EQ(menu().autoDrawBasic->enabled(), expected);
    };
    Frame(30);
    moving(true);
    menu().ChangePen();
    Frame();
    // Taken one frame after the panel was asked for, when the pattern must already be at rest.
    const engine::Vec3 held = at();
    // Two seconds, in which a moving pattern would have gone about 120 units, so the exact
    // comparison below is a real test.
    Frame(120);
    EXPECT_EQ(at().x, held.x);
    EXPECT_EQ(at().y, held.y);
    moving(false);
    menu().CloseChangePen();
    Frame(60);
    moving(true);
    // Usually about 60. If the jump falls within this second, it is 60 less two stretches, about
    // 60 - 940 = -880, and the check adds the stretches back.
    const float moved = at().x - held.x;
    // A second of scrolling, or the jump back by two stretches within it.
    EXPECT_TRUE(std::fabs(moved - 60) < 3 || std::fabs(moved - 60 + 2 * loop->Stretch()) < 3) << moved;
    EXPECT_NEAR(at().x, -at().y, 0.5f);
}

}  // namespace
