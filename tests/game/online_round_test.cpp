/*
 * Plays online rounds through the running screen and checks scoring, hints, skips, the end of the
 * game and the ticking of the clock. Each fixture opens the screen in SetUp; a test then writes
 * live state such as a score or timeRemaining, moves simulated time on with Frame or Seconds, and
 * reads the result from the same objects. Game length and menu state come from PlayerPrefs, so a
 * stored value must be in place before the screen that reads it opens. Restart followed by
 * OpenOnlineScreen gives a fresh round, and pointers into the earlier one must not be used after
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_fakes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/DataGamePlay.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/online/AutoDraw.h"
#include "game/online/PopupTimeUp.h"
#include "game/online/PopupYouWon.h"
#include "engine/audio/AudioSystem.h"
#include "game/sound/SoundController.h"
#include "online_screen_world.h"

namespace {

using engine::PlayerPrefs;

// The Online screen as the game opens it.
class OnlineRoundTest : public OnlineScreenWorldTest {
protected:
    void SetUp() override { OpenOnlineScreen(); }

    // Returned by reference, so setting hint here changes the very count that Hint() spends.
    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    // Every point the bosses have placed on their canvases.
    int BossPoints() {
        int points = 0;
        for (AutoDraw* boss : Bosses()) {
            // An empty slot in listLine counts as zero points.
            for (const auto& line : boss->listLine) points += line ? line->positionCount() : 0;
        }
        return points;
    }
    std::vector<AutoDraw*> Bosses() {
        std::vector<AutoDraw*> bosses;
        // The scene numbers its bosses from 1, so Boss1 lands at index 0 of the result.
        for (int i = 1; i <= 3; ++i) {
            bosses.push_back(engine::GameObject::Find("Canvas/Boss" + std::to_string(i) + "/Area/BossCanvas")->GetComponent<AutoDraw>());
        }
        return bosses;
    }
    // Made on first use and then kept, so the requests in asked add up over a test. A test that
    // restarts has to clear video_ first, or it would get the fake of the closed world.
    FakeRewardedVideo& Video() {
        if (!video_) video_ = engine::GameObject::Create("Video")->AddComponent<FakeRewardedVideo>();
        return *video_;
    }
    // Writes the scores only; the score texts on screen are not touched here.
    void SetScores(int player, std::array<int, 3> bosses) {
        users().player->score = player;
        for (size_t i = 0; i < 3; ++i) users().listBoss[i]->score = bosses[i];
    }

    FakeRewardedVideo* video_ = nullptr;
};

TEST_F(OnlineRoundTest, TheGameOpensWithFourEntriesAtZeroAndTheFirstWord) {
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(users().listBoss.size(), 3u);
    EXPECT_EQ(users().player->score, 0);
    for (const auto& boss : users().listBoss) {
        EXPECT_EQ(boss->score, 0);
        EXPECT_FALSE(boss->nameUser.empty());
        EXPECT_EQ(boss->nameText->text, boss->nameUser);
        EXPECT_EQ(boss->scoreText->text, "0");
    }
    // The player sees the localized word, while the tests for a word change compare the plain
    // keyword.
    EXPECT_EQ(game().keyword->text, words().keywordLocalize);
    EXPECT_FLOAT_EQ(clock().timeMax, 90);
    EXPECT_FALSE(game().isEnibleClickbtnSkipLevel);
}

TEST_F(OnlineRoundTest, TheStoredGameLengthReplacesTheScenesOne) {
    PlayerPrefs::SetInt(SectionSettings::TimeIngamePlayOnline, 40);
    // SetUp has already opened a screen with the default 90 seconds, so the stored 40 counts only
    // after reopening.
    Restart();
    OpenOnlineScreen();
    EXPECT_FLOAT_EQ(clock().timeMax, 40);
    // 39.9 and then 40.1 seconds bracket the limit, leaving a tenth on either side for frame
    // steps.
    Seconds(39.9);
    EXPECT_FALSE(game().IsTimeUp());
    Seconds(0.2);
    EXPECT_TRUE(game().IsTimeUp());
}

TEST_F(OnlineRoundTest, ASolvedWordScoresAPointAndBringsTheNextWord) {
    const std::string first = words().keyword;
    const float before = clock().timeRemaining;
    // Reports a match. The point and the next word follow only after the praise has been shown,
    // which is why the score is read much later.
    game().SetDoneCheck();
    Seconds(1);
    EXPECT_NEAR(clock().timeRemaining, before, 1e-4);  // the clock stands still meanwhile
    EXPECT_TRUE(game().Complete->gameObject().activeSelf());
    EXPECT_FALSE(game().keyword->gameObject().activeSelf());
    const std::string praise = game().Complete->text;
    EXPECT_FALSE(praise.empty());
    Seconds(0.5);
    EXPECT_EQ(game().Complete->text, praise);  // chosen once for the word
    // Uses the screen's own length on top of the 1.5 seconds already passed, so the test follows
    // if that length is changed.
    Seconds(game().timeOfAnim);
    EXPECT_EQ(users().player->score, 1);
    EXPECT_EQ(users().player->scoreText->text, "1");
    EXPECT_EQ(LevelManager::id, 1);
    EXPECT_NE(words().keyword, first);
    EXPECT_FALSE(game().doneCheck);
    EXPECT_TRUE(game().keyword->gameObject().activeSelf());
}

TEST_F(OnlineRoundTest, WhileTheHintPanelIsOpenTheClockAndTheBossesStandStill) {
    profile().hint = 2;
    // Gives the bosses time to draw before the freeze is measured.
    Seconds(3);
    game().Hint();
    // The hint is paid for when the panel opens, from 2 down to 1, and not when it closes.
    EXPECT_EQ(profile().hint, 1);
    Seconds(0.5);
    ASSERT_TRUE(game().isShowPopup);
    const float time = clock().timeRemaining;
    const int points = BossPoints();
    Seconds(5);
    EXPECT_FLOAT_EQ(clock().timeRemaining, time);
    EXPECT_EQ(BossPoints(), points);
    game().panelHints->OnClose();
    Seconds(3);
    EXPECT_FALSE(game().isShowPopup);
    // Only "less than" is checked, because part of the three seconds may go into closing the
    // panel.
    EXPECT_LT(clock().timeRemaining, time);
    EXPECT_NE(BossPoints(), points);
}

TEST_F(OnlineRoundTest, TheBackKeyClosesTheHintPanelAndThenLeavesForTheMenu) {
    PlayerPrefs::SetInt("FirstOpent", 1);  // the menu opens as on a later launch
    profile().hint = 1;
    game().Hint();
    Seconds(1);
    ASSERT_TRUE(game().panelHints->IsShown());
    // The same key does two jobs: with the panel shown it closes that and stays in GamePlay, and
    // only the next press leaves.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1);
    EXPECT_FALSE(game().panelHints->IsShown());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlay");
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(OnlineRoundTest, AHintIsRefusedToAPlayerWithoutOne) {
    profile().hint = 0;
    game().Hint();
    // The count must stay at 0 and not drop to -1.
    EXPECT_EQ(profile().hint, 0);
    EXPECT_FALSE(game().panelHints->IsShown());
}

TEST_F(OnlineRoundTest, ASkipWaitsTenSecondsOfEachWordAndAVideo) {
    const std::string first = words().keyword;
    game().btnSkipLevel();
    EXPECT_TRUE(Video().asked.empty());
    // Just past the ten seconds, after which the button is enabled.
    Seconds(10.1);
    ASSERT_TRUE(game().isEnibleClickbtnSkipLevel);
    game().btnSkipLevel();
    ASSERT_EQ(Video().asked.size(), 1u);
    Video().EarnReward();
    Frame();
    EXPECT_EQ(LevelManager::id, 1);
    EXPECT_NE(words().keyword, first);
    EXPECT_EQ(users().player->score, 0);  // a skipped word scores nothing
    // The new word starts its own wait, so the button is off again.
    EXPECT_FALSE(game().isEnibleClickbtnSkipLevel);
}

TEST_F(OnlineRoundTest, ASkipRewardArrivingTooLateIsNotUsed) {
    struct Case {
        const char* what;
        bool solved;
    };
    const Case cases[] = {{"the word was solved", true}, {"the time ran out", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the fake in place before the button is pressed, so that the request reaches it.
        Video();
        Seconds(10.1);
        game().btnSkipLevel();
        ASSERT_EQ(Video().asked.size(), 1u);
        // The video was asked for while skipping was still allowed; the state changes between the
        // request and the reward.
        if (c.solved) game().SetDoneCheck();
        else clock().timeRemaining = 0;
        Video().EarnReward();
        Frame();
        // Still on the first word: the reward moved nothing on.
        EXPECT_EQ(LevelManager::id, 0);
        Restart();
        // The old fake belonged to the world that Restart closed; null makes Video() create a new
        // one.
        video_ = nullptr;
        OpenOnlineScreen();
    }
}

TEST_F(OnlineRoundTest, AtTimeUpTheGameIsDecidedAgainstTheBosses) {
    struct Case {
        int player;
        std::array<int, 3> bosses;
        bool won;
    };
    // The player wins with a score at least equal to the best boss: 5 against 5 wins, 4 against 5
    // loses, and all zeros is a tie and so a win.
    for (const Case c : {Case{5, {5, 3, 2}, true}, Case{4, {5, 3, 2}, false}, Case{0, {0, 0, 0}, true}}) {
        SCOPED_TRACE(c.player);
        SetScores(c.player, c.bosses);
        // Leaves a sliver of time, so the ordinary countdown reaches zero by itself.
        clock().timeRemaining = 0.01f;
        Frame(2);
        EXPECT_EQ(game().popupYouWon->gameObject().activeSelf(), c.won);
        EXPECT_EQ(game().popupTimeUp->gameObject().activeSelf(), !c.won);
        EXPECT_EQ(SectionSettings::ChallengerText(), "Score last time: " + std::to_string(c.player));
        Restart();
        OpenOnlineScreen();
    }
}

// The end-of-game popup plays its card's skeletal animations in turn, its texts showing just
// after it opens and gone once it leaves, then goes on to the result screen.
TEST_F(OnlineRoundTest, TheEndPopupPlaysItsAnimationsInTurnAndGoesOn) {
    PlayerPrefs::SetInt("FirstOpent", 1);
    // 1 against a best of 3 is a loss, which opens popupTimeUp and not popupYouWon.
    SetScores(1, {3, 0, 0});
    clock().timeRemaining = 0.01f;
    Frame();
    PopupTimeUp& popup = *game().popupTimeUp;
    ASSERT_TRUE(popup.gameObject().activeSelf());
    auto playing = [&popup] {
        auto entry = popup.skeletonGraphic->animationState()->GetCurrent(0);
        // An empty track gives an empty name, so the check fails with a readable message.
        return entry ? entry->animation().name : std::string();
    };
    struct Step {
        double at;  // seconds since the popup opened
        const char* animation;
        bool textsShown;
    };
    double now = 0;
    for (const Step step : {Step{0.02, "in", false}, Step{0.3, "in", true}, Step{1.5, "idle", true},
                            Step{2.8, "out", true}, Step{2.93, "out", false}}) {
        // Steps hold times since opening while Seconds takes a duration, so only the difference is
        // played: 0.02, then 0.28, then 1.2 and so on.
        Seconds(step.at - now);
        now = step.at;
        EXPECT_EQ(playing(), step.animation) << step.at;
        // Alpha above one half counts as shown. At 2.93 the texts are gone although "out" is still
        // playing.
        EXPECT_EQ(popup.listText.front()->color.a > 0.5f, step.textsShown) << step.at;
    }
    // The popup goes with the play screen: its phase is read only while it is there.
    engine::Ref<PopupTimeUp> shown(&popup);
    bool done = false;
    // Ends when the popup is destroyed or after 90 frames, so a popup that stays fails the test
    // instead of hanging it. Once seen, "done" is remembered and phase() is not asked again.
    for (int frame = 0; frame < 90 && shown; ++frame) {
        done = done || shown->phase() == "done";
        Frame();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameOver");
}

// A tap while the card drops in (a finger still drawing at the buzzer) does not skip the
// popup; once it has landed, Continue goes on at once.
TEST_F(OnlineRoundTest, TheEndPopupGoesOnOnlyOnceItsCardHasLanded) {
    PlayerPrefs::SetInt("FirstOpent", 1);
    clock().timeRemaining = 0.01f;
    Frame();
    // No scores were set, so everyone has zero and the tie opens the winner's popup.
    PopupYouWon& popup = *game().popupYouWon;
    ASSERT_TRUE(popup.gameObject().activeSelf());
    Seconds(0.2);
    popup.Continue();
    Seconds(0.1);
    EXPECT_EQ(popup.phase(), "in");
    // 0.7 seconds after opening in all; at 0.3 the card was still in "in".
    Seconds(0.4);
    popup.Continue();
    // Read without a frame in between: Continue changes the phase within the call.
    EXPECT_EQ(popup.phase(), "done");
    Seconds(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameOver");
}

TEST_F(OnlineRoundTest, TheEntriesAreHandedOverOneSecondAfterTimeUp) {
    PlayerPrefs::SetInt("FirstOpent", 1);  // the menu opens as on a later launch
    SetScores(7, {1, 2, 3});
    clock().timeRemaining = 0.01f;
    Frame(2);
    EXPECT_TRUE(DataGamePlay::instance()->listDataGP.empty());
    // Nothing can be drawn any more, and a late match scores nothing.
    game().SetDoneCheck();
    EXPECT_FALSE(game().doneCheck);
    Seconds(1);
    // A copy of the list, so it can still be read after the scene has changed. The player comes
    // first and the bosses follow in order, which puts the third boss, with 3 points, at index 3.
    const auto handed = DataGamePlay::instance()->listDataGP;
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[0], users().player);
    EXPECT_EQ(handed[0]->score, 7);
    EXPECT_EQ(handed[3]->score, 3);
    EXPECT_EQ(PlayerPrefs::GetString(SectionSettings::ChallengerKey), "Score last time: 7");
    // The popup goes on to the result screen.
    Seconds(5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameOver");
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[1]->nameUser.empty(), false);  // still readable after the screen closed
}

// The Online screen with the game's own sounds on the headless audio device.
class OnlineTickingTest : public OnlineScreenWorldTest {
protected:
    void SetUp() override {
        // Sound is enabled first, so the screen opens with it already on.
        EnableSound();
        OpenOnlineScreen();
    }
    // As the app does when it goes to the background and comes back.
    void PauseApp(bool paused) {
        // The audio device and the world are paused separately, so both have to be told.
        engine::AudioSystem::Current()->SetPaused(paused);
        world().SetPaused(paused);
    }
    // Whether the clock's ticking is heard now.
    static bool Ticking() {
        const SoundController& sound = *SoundController::instance();
        // Looks through all the sources, as the ticking may be on any of them. A source that still
        // holds the clip but has stopped does not count.
        return std::any_of(sound.audioSources.begin(), sound.audioSources.end(), [&](const engine::AudioSource* source) {
            return source->clip() == sound.SFX_TIKTOK_TIMEUP && source->IsPlaying();
        });
    }
};

TEST_F(OnlineTickingTest, TheClockTicksFromFifteenSecondsLeft) {
    // With a null clip, Ticking() would compare against null and its answers would mean nothing.
    ASSERT_NE(SoundController::instance()->SFX_TIKTOK_TIMEUP, nullptr);
    struct Case {
        float left;
        bool ticking;
    };
    // Each case plays 0.2 seconds: 15.3 ends near 15.1 and stays silent, while 15.1 ends near 14.9
    // and has crossed the mark. The times only fall, as in a real round, since all cases share
    // one.
    for (const Case c : {Case{60, false}, Case{15.3f, false}, Case{15.1f, true}, Case{14.9f, true}, Case{1, true}}) {
        clock().timeRemaining = c.left;
        Seconds(0.2);
        EXPECT_EQ(Ticking(), c.ticking) << c.left;
    }
}

TEST_F(OnlineTickingTest, TheTickingStopsAtTimeUpAndDoesNotStartAgain) {
    clock().timeRemaining = 5;
    Seconds(1);
    ASSERT_TRUE(Ticking());
    clock().timeRemaining = 0.01f;
    Frame(2);
    EXPECT_FALSE(Ticking());
    // Long enough to catch a restart of the sound while the end popup is up.
    Seconds(2);
    EXPECT_FALSE(Ticking());
}

// A paused app is silent; the ticking goes on when it comes back.
TEST_F(OnlineTickingTest, ThePausedAppDoesNotTick) {
    clock().timeRemaining = 10;
    Seconds(0.5);
    ASSERT_TRUE(Ticking());
    PauseApp(true);
    Frame();
    EXPECT_FALSE(Ticking());
    PauseApp(false);
    Frame();
    EXPECT_TRUE(Ticking());
}

}  // namespace
