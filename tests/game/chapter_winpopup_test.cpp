/*
 * Plays levels to their win on the real chapter screen and checks what follows: the popup, its
 * gift bar and chapter animation, coins, reward panels, sound and the way on. The fixture opens
 * the screen once, finds the popup through its component slot and adds simple replacements for the
 * rewarded video, the introduction and the level list. Tests then call button handlers or queue
 * the back key and advance virtual time, so their waits encode the order of animations and
 * curtains. The last part checks the choice of reward panel alone, without a world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chapter_screen_world.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterIntroductionScreen.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/ChapterLevelResources.h"
#include "game/chapter/LevelListScreen.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopup.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/RewardedVideo.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/PopupWinCoin.h"
#include "engine/ui/Text.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/LevelUpGift.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/services/ShowAds.h"
#include "game/sound/SoundController.h"
#include "scenes/SceneCatalog.h"

namespace {

using engine::GameObject;

// A video the test watches to the end, or closes early.
class TestVideo : public engine::Component, public RewardedVideo {
public:
    int asked = 0;
    bool watchedToEnd = true;
    void Awake() override { ComponentSlot<RewardedVideo>::Register(this, *this); }
    // The reward callback runs inside this call when the video is watched. When it is closed early
    // the callback is dropped and the popup hears nothing, which is the case the early-close test
    // relies on.
    void ShowReward(std::function<void()> onReward) override {
        ++asked;
        if (watchedToEnd) onReward();
    }
};

// Stand in for the chapter introduction and the level list, counting their openings.
template <class Role>
class TestScreen : public engine::Component, public Role {
public:
    int opened = 0;
    void Awake() override { ComponentSlot<Role>::Register(this, *this); }
    void OnOpen() override { ++opened; }
    // The level list's way out; the introduction has none.
    void Hide() {}
};

// The chapter screen with its win popup, on the virtual clock; progress can be stored first.
class WinPopupTest : public ChapterScreenWorldTest {
protected:
    void SetUp() override { Open(); }
    // These two ids are static and outlive the world. Left set, they would keep a later test from
    // getting its surprise box or level-up panel.
    void TearDown() override { SectionSettings::idGetSupriseBox = SectionSettings::idUnlockPen = 0; }

    // Stores the player's progress before the chapter screen opens; a visit starts at the frontier.
    void OpenAt(int frontier, int lastWon) {
        // All three values must be stored before Open, since the screen reads them as it is built.
        // Level ids start at 0, so OpenAt(9, 8) puts the player on a chapter's tenth level.
        SectionSettings::CurrentLevel(frontier);
        SectionSettings::LastProcessingLevel(frontier);
        SectionSettings::LastWinLevel(lastWon);
        Open();
    }
    // Plays a won level again, as when it is picked from the level list.
    void Replay(int levelId) {
        screen().NextToLevel(*LevelMode::LevelManager::instance()->GetLevel(levelId));
        Frame();
    }

    GameChapterController& screen() { return *GameChapterController::instance(); }
    WinPopup& popup() { return *popup_; }
    ResultGameMode& result() { return *popup_->resultGameMode; }
    std::int64_t Coins() { return PenManager::instance()->dataOfUser->coin; }
    engine::Vec3 Marker() { return popup().loadPercent->transform().localPosition(); }
    std::string Percent() { return popup().percentText->text; }
    size_t AdRequests() { return ShowAds::Instance()->ExecuteOnMainThread().Pending(); }
    // Valid only after a win has prepared the chapter animation, because it looks in the popup's
    // chosen animation. The event has to exist there: the result is dereferenced without a check.
    float EventTime(const std::string& name) {
        return *popup().chapterSkeleton->skeletonData()->FindEventTime(popup().inAnim, name);
    }
    float AnimationTime() {
        return popup().chapterSkeleton->animationState()->GetCurrent(0)->AnimationTime();
    }

    // Waits out the success sequence plus 0.1 s, so on return the popup has been open for about a
    // tenth of a second. The waits in the tests count from there.
    void WinCurrentLevel() {
        screen().SetDoneCheck();
        Seconds(screen().timeOfAnim + 0.1);
    }

    WinPopup* popup_ = nullptr;
    TestVideo* video_ = nullptr;
    TestScreen<ChapterIntroductionScreen>* introduction_ = nullptr;
    TestScreen<LevelListScreen>* levelList_ = nullptr;

private:
    void Open() {
        // Opens only once per test. Fixtures that open the screen in SetUp therefore can't change
        // its starting progress through OpenAt afterwards.
        if (popup_) return;
        OpenChapterScreen();
        // The slot hands out its owner as a const component of the base type, so constness is
        // removed and the cast checks that the owner really is the popup.
        popup_ = dynamic_cast<WinPopup*>(const_cast<engine::Component*>(ComponentSlot<WinPopupScreen>::Owner()));
        ASSERT_NE(popup_, nullptr);
        video_ = GameObject::Create("Video")->AddComponent<TestVideo>();
        introduction_ = GameObject::Create("Introduction")->AddComponent<TestScreen<ChapterIntroductionScreen>>();
        levelList_ = GameObject::Create("LevelList")->AddComponent<TestScreen<LevelListScreen>>();
        Frame();
    }
};

// Progress is stored before the screen opens, so these tests open it themselves.
class WinPopupAtLevelTest : public WinPopupTest {
protected:
    // Overrides the parent's opening with nothing, so that the first OpenAt in the test decides
    // the progress the screen starts from.
    void SetUp() override {}

    // A chapter's tenth level won; next pressed once the finale has played: the level-up panel.
    void LevelUpPanelAfterTheFinale() {
        OpenAt(9, 8);
        WinCurrentLevel();
        Seconds(3.1);
        popup().OnNextButtonClick();
        Seconds(1.1);
        // A failed assertion here returns only from this helper. Tests that need the panel wrap
        // the call in ASSERT_NO_FATAL_FAILURE so that they stop too.
        ASSERT_TRUE(result().panelLevelUpClone);
    }
};

// The horizontal step is always 15, from -135 to 0. The vertical step is 30 except between the
// fourth and fifth marks, where it is 25, so the heights can't come from one formula and are
// listed.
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
    // The win has already moved the current level on while the popup is still open, so the popup
    // can't use the current level to tell which one was won.
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
}

// The chapter animation is built while the success sequence runs, hidden, so that opening the
// popup does not build it; the opening shows that same animation.
TEST_F(WinPopupTest, TheChapterAnimationIsReadyBeforeThePopupOpens) {
    screen().SetDoneCheck();
    Seconds(0.1);
    ASSERT_FALSE(popup().IsShown());
    ASSERT_TRUE(popup().chapterSkeleton);
    const engine::SkeletonGraphic* prepared = popup().chapterSkeleton.get();
    EXPECT_FLOAT_EQ(prepared->color.a, 0) << "hidden until the opening fades it in";
    // Together with the 0.1 s above this is the same wait as in WinCurrentLevel. Comparing the
    // pointers then proves that the opening reused the prepared animation and did not build a
    // second one.
    Seconds(screen().timeOfAnim);
    ASSERT_TRUE(popup().IsShown());
    EXPECT_EQ(popup().chapterSkeleton.get(), prepared);
    EXPECT_FALSE(popup().inAnim.empty());
}

TEST_F(WinPopupTest, TheGiftBarMovesOneStepAfterAPause) {
    // The bar starts at the won level's own mark and then moves to the next. The text changes
    // within 1.6 s of the opening, but the marker is checked only after 2.7 s, when its move has
    // ended.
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
    // A keyword on the screen shows that a level was loaded behind the closing popup.
    EXPECT_EQ(screen().keyword->text.empty(), false);
}

TEST_F(WinPopupTest, TheVideoGrantsTwoHundredCoinsOnceAndNoFifty) {
    WinCurrentLevel();
    const auto before = Coins();
    popup().OnWatchVideoButtonClick();
    Frame();
    // Once the reward is earned, a second press must not ask for another video, or the coins would
    // be granted twice.
    popup().OnWatchVideoButtonClick();
    EXPECT_EQ(video_->asked, 1);
    Seconds(1);
    // The popup's own counter is the label that pulses as the coins land, and counts them.
    ASSERT_NE(FlyViewManager::instance(), nullptr);
    EXPECT_EQ(FlyViewManager::instance()->storeSth.get(), popup().coinScript->coinText.get());
    Seconds(7);
    // Exactly 200 more: leaving through the video must not add the next button's coins on top.
    EXPECT_EQ(Coins(), before + 200);
    EXPECT_EQ(popup().coinScript->originalPlayerCoinEarn, before + 200);
    EXPECT_FALSE(popup().IsShown());
}

TEST_F(WinPopupTest, AVideoClosedEarlyGrantsNothingAndThePopupStays) {
    WinCurrentLevel();
    video_->watchedToEnd = false;
    const auto before = Coins();
    popup().OnWatchVideoButtonClick();
    // Unlike after a full viewing, the second press asks again, because a video closed early
    // leaves the popup ready for another try.
    popup().OnWatchVideoButtonClick();
    Seconds(8);
    EXPECT_EQ(video_->asked, 2);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(popup().isWatchVideo);
    EXPECT_TRUE(popup().IsShown());
}


TEST(WinPopupLayout, AspectIsRoundedToTwoDecimalsHalvesToEven) {
    struct Case { int width, height; double aspect; };
    // Shows the ties: 113/200 is 0.565 and goes down to 0.56, while 115/200 is 0.575 and goes up
    // to 0.58, each to the even digit. A height of 0 gives 0 instead of a division by zero.
    for (const Case& c : {Case{1080, 1920, 0.56}, Case{1080, 2400, 0.45}, Case{1440, 1920, 0.75},
                          Case{113, 200, 0.56}, Case{115, 200, 0.58}, Case{100, 0, 0}}) {
        EXPECT_DOUBLE_EQ(WinPopup::RoundedAspect(c.width, c.height), c.aspect) << c.width << "x" << c.height;
    }
}

// Marks are numbered from 1 and levels from 0, so winning level 0 plays from paris_1 to paris_2.
// The real duration is the distance between the marks divided by the time scale; the extra 0.2 s
// lets the stop take effect. The animation then holds at scale 0 on the second mark.
TEST_F(WinPopupTest, TheStretchRunsSlowlyFromTheWonLevelsMarkToTheNextOne) {
    WinCurrentLevel();
    EXPECT_FLOAT_EQ(popup().trackTime, EventTime("paris_1"));
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->timeScale, WinPopup::kStretchTimeScale);
    const float stretch = EventTime("paris_2") - EventTime("paris_1");
    Seconds(stretch / WinPopup::kStretchTimeScale + 0.2);
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->timeScale, 0);
    EXPECT_NEAR(AnimationTime(), EventTime("paris_2"), 0.01);
    EXPECT_TRUE(popup().ShowPose->activeSelf());
    EXPECT_FALSE(popup().ShowAnim->activeSelf());
}

TEST_F(WinPopupTest, ALevelPlayedOutsideTheJourneyShowsTheWholeAnimation) {
    WinCurrentLevel();
    // The first win leaves a stop at paris_2 behind. The second opening has to pass paris_3 at
    // normal speed, which it can't do if that stop is still in force.
    popup().OnNextButtonClick();
    Seconds(1.5);
    screen().NextToSpecialLevel(*LevelMode::LevelManager::instance()->GetLevel(5));
    Frame();
    WinCurrentLevel();
    ASSERT_TRUE(popup().isSpecialLevel);
    Seconds(1);
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->timeScale, 1);
    EXPECT_GT(AnimationTime(), EventTime("paris_3")) << "the first opening's stop mark is gone";
}

TEST_F(WinPopupTest, ClosingClearsTheContentAndStopsTheAnimation) {
    WinCurrentLevel();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(popup().levelNameText->color.a, 1);
    popup().OnNextButtonClick();
    Seconds(1.5);
    EXPECT_FALSE(popup().IsShown());
    EXPECT_FLOAT_EQ(popup().levelNameText->color.a, 0);
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->color.a, 0);
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->timeScale, 0);
    EXPECT_FLOAT_EQ(popup().levelPlayShowPose->transform().localScale().x, 1);
}

// Level 3 is the fourth, so the bar goes from 30% to 40%. The checks fall about 2.7 s and 3.2 s
// after the opening: at the first the curtain is still closing and there is no box, at the second
// the box exists. The remembered id is 4, the frontier after the win, not the level won.
TEST_F(WinPopupAtLevelTest, TheFourthLevelFillsTheBarToFortyAndTheSurpriseBoxFollows) {
    OpenAt(3, 2);
    const size_t adsBefore = AdRequests();
    WinCurrentLevel();
    EXPECT_EQ(Percent(), "30%");
    EXPECT_FLOAT_EQ(Marker().y, popup().listPos[3].y);
    Seconds(1.5);
    EXPECT_EQ(Percent(), "40%");
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Marker().y, popup().listPos[4].y);
    EXPECT_FALSE(result().panelSupriseBoxClone);
    Seconds(0.5);
    EXPECT_TRUE(result().panelSupriseBoxClone) << "2.5 s after opening, once the curtain has closed";
    EXPECT_EQ(SectionSettings::idGetSupriseBox, 4);
    EXPECT_EQ(AdRequests(), adsBefore) << "three won levels are not enough for an interstitial";
}

TEST_F(WinPopupAtLevelTest, DecliningTheSurpriseBoxClosesItUnderOneCurtain) {
    OpenAt(3, 2);
    WinCurrentLevel();
    Seconds(3.1);
    ASSERT_TRUE(result().panelSupriseBoxClone);
    Seconds(3.5);  // its decline button has grown in
    PanelSupriseBox::instance()->HidePanelSupriseBox();
    // The box disappears while the curtain covers it, and the curtain needs the next 0.6 s to open
    // again. Checking both moments shows that one curtain does the whole job.
    Seconds(0.6);
    EXPECT_FALSE(result().panelSupriseBoxClone);
    EXPECT_FALSE(result().checkPanelWhenWin);
    Seconds(0.6);
    EXPECT_FALSE(result().fadeScene5->isAnimation) << "the curtain is open again";
}

// Back takes the topmost way out: the chest's decline first, then the popup's next once it is up.
TEST_F(WinPopupAtLevelTest, BackDeclinesTheChestThenGoesOnFromThePopup) {
    OpenAt(3, 2);
    WinCurrentLevel();
    Seconds(3.1);
    ASSERT_TRUE(result().panelSupriseBoxClone);
    // A single press must reach one handler only. If it also reached the popup underneath, the
    // popup would close together with the chest and the next check would fail.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.2);
    EXPECT_FALSE(result().panelSupriseBoxClone) << "back declined the chest";
    EXPECT_TRUE(popup().IsShown()) << "one press, one way out";
    Seconds(1);  // the curtain is open again
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.5);
    EXPECT_FALSE(popup().IsShown()) << "back goes on as next does";
    EXPECT_EQ(screen().id, 4);
}

// The tenth level takes its own route: the bar shows 100% at once on the last mark instead of
// climbing from 90%, the box gives way to its burst, and the animation view replaces the pose. The
// animation starts at paris_10 and runs at full speed, with no slow stretch to a following mark.
TEST_F(WinPopupAtLevelTest, TheTenthLevelCompletesTheChapterWithAFullGiftBar) {
    OpenAt(9, 8);
    WinCurrentLevel();
    EXPECT_TRUE(popup().isWinLastLevelInChapter);
    EXPECT_EQ(Percent(), "100%") << "the bar is full as its box bursts";
    EXPECT_FLOAT_EQ(Marker().x, popup().listPos[9].x);
    EXPECT_TRUE(popup().animGift->gameObject().activeSelf());
    EXPECT_FALSE(popup().boxGift->activeSelf());
    EXPECT_TRUE(popup().ShowAnim->activeSelf());
    EXPECT_FALSE(popup().ShowPose->activeSelf());
    EXPECT_TRUE(popup().lastLevelNameObj->activeSelf());
    EXPECT_EQ(popup().levelNameCompletedText->text, popup().chapterLevel->chapterCompletedName());
    EXPECT_FLOAT_EQ(popup().trackTime, EventTime("paris_10"));
    EXPECT_FLOAT_EQ(popup().chapterSkeleton->timeScale, 1);
    EXPECT_EQ(LoadLevel::instance()->curentChapterLevel->id, 1) << "the next chapter's record, for its introduction";
    Seconds(0.6);
    EXPECT_FLOAT_EQ(popup().khungCompletedChapter->color.a, 1);
    EXPECT_FLOAT_EQ(popup().khungChapter->color.a, 0);
}

// The level-up panel used to close a curtain over the finale 1.3 s after the popup opened. It
// now waits for the player's tap on next, and next goes on once the reward panels are closed.
TEST_F(WinPopupAtLevelTest, TheFinalePlaysAndTheLevelUpPanelFollowsTheTapOnNext) {
    OpenAt(9, 8);
    const auto before = Coins();
    WinCurrentLevel();
    Seconds(6);
    EXPECT_FALSE(result().panelLevelUpClone) << "nothing covers the finale";
    EXPECT_FALSE(result().fadeScene5->isAnimation) << "the curtain stays open";
    EXPECT_TRUE(result().PanelWaiting());
    // This first tap opens the waiting panel and does not leave the popup. The move to the
    // introduction is kept until the level-up panel and the random gift after it have both been
    // closed, which is why its count stays 0 until then.
    popup().OnNextButtonClick();
    Seconds(1.1);
    ASSERT_TRUE(result().panelLevelUpClone);
    EXPECT_EQ(SectionSettings::idUnlockPen, 10);
    EXPECT_EQ(introduction_->opened, 0) << "the panel is the player's first";
    EXPECT_TRUE(popup().IsShown());
    result().HidePanelLevelUp();
    Frame();
    ASSERT_TRUE(result().panelRandomGiftClone);
    result().panelRandomGiftClone->GetComponent<PanelRandomGift>()->OnClose();
    Seconds(1.5);
    EXPECT_EQ(introduction_->opened, 1) << "next goes on once the gifts are closed";
    // The count was taken before the win, so this also shows that closing both panels without
    // claiming adds no coins and that next pays once.
    EXPECT_EQ(Coins(), before + WinPopup::kNextCoins);
    EXPECT_FALSE(popup().IsShown());
}

TEST_F(WinPopupAtLevelTest, AfterTheVideoTheLevelUpPanelStillComesFirst) {
    OpenAt(9, 8);
    WinCurrentLevel();
    // The video route must also stop at the level-up panel. It gets there without a tap on next,
    // and the introduction again waits until both panels are closed.
    popup().OnWatchVideoButtonClick();
    Seconds(4);
    ASSERT_TRUE(result().panelLevelUpClone);
    EXPECT_EQ(introduction_->opened, 0);
    result().HidePanelLevelUp();
    Frame();
    result().panelRandomGiftClone->GetComponent<PanelRandomGift>()->OnClose();
    Seconds(1.5);
    EXPECT_EQ(introduction_->opened, 1);
}

// ---- Sound at a chapter's end ----

// Three layers used to play at once: the chapter tune, the win jingle and the music.
TEST_F(WinPopupAtLevelTest, AtAChaptersEndTheTunePlaysAloneAndIsNotCutOnTheReplay) {
    EnableSound();
    OpenAt(9, 8);
    SoundController& sound = *SoundController::instance();
    WinCurrentLevel();
    Seconds(1);
    auto playing = [&sound](const std::string& name) {
        for (auto* source : sound.audioSources)
            if (source->clip() && source->clip()->name() == name && source->IsPlaying()) return source;
        // The cast keeps both return statements at the same pointer type, which a lambda with a
        // deduced return type requires.
        return static_cast<engine::AudioSource*>(nullptr);
    };
    const std::string tune = popup().chapterLevel->stringSoundAnim;
    engine::AudioSource* tuneSource = playing(tune);
    ASSERT_NE(tuneSource, nullptr);
    EXPECT_EQ(playing("Offline_resault"), nullptr) << "no win jingle over the tune";
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0) << "the music holds back";

    // Time from the opening to the replay: the way from the starting mark to the slow end, plus
    // the delay before the picture restarts. The loop runs half a second longer so that the
    // restart falls inside it.
    const float toReplay = EventTime("end_slow") - EventTime("paris_10") + WinPopup::kChapterReplayDelay;
    // Frame by frame through the replay: a tune that plays is never cut back to an earlier point.
    double lastTime = tuneSource->Time();
    int cuts = 0;
    for (int frame = 0; frame < static_cast<int>((toReplay + 0.5f) * 60); ++frame) {
        // A playback time that drops counts as a cut only if the source was playing both before
        // and after the frame. A tune that ends by itself may also go back to its start, and that
        // is no fault.
        const bool wasPlaying = tuneSource->IsPlaying();
        Frame();
        if (wasPlaying && tuneSource->IsPlaying() && tuneSource->Time() < lastTime) ++cuts;
        lastTime = tuneSource->Time();
    }
    EXPECT_EQ(cuts, 0) << "the replayed picture does not cut the tune";

    popup().OnNextButtonClick();
    Seconds(1.1);
    ASSERT_TRUE(result().panelLevelUpClone);
    // Opening the panel ends the tune and brings the music back to its normal volume, so the two
    // must change together.
    EXPECT_EQ(playing(tune), nullptr) << "no tune behind the panel";
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgIngame) << "the music is back";
}

TEST_F(WinPopupAtLevelTest, TheCompletedChapterReplaysFromItsStartThreeSecondsAfterItsSlowEnd) {
    OpenAt(9, 8);
    WinCurrentLevel();
    const float toSlowEnd = EventTime("end_slow") - EventTime("paris_10");
    Seconds(toSlowEnd + WinPopup::kChapterReplayDelay - 0.1);
    EXPECT_GT(AnimationTime(), EventTime("end_slow"));
    Seconds(0.2);
    // Under 0.25 s into the animation means it restarted from its very beginning and not from
    // paris_10, where the opening had started it.
    EXPECT_LT(AnimationTime(), 0.25f);
}

// The bar follows the frontier and not the replayed level: 28 gives 80%, while 13 would give 30%.
// A frontier of 28 would also earn a surprise box on a fresh win, so the missing panel shows that
// a replay is told apart from a first win.
TEST_F(WinPopupAtLevelTest, AReplayShowsTheFrontiersBarAndGivesNothingExtra) {
    OpenAt(28, 27);
    Replay(13);
    const size_t adsBefore = AdRequests();
    WinCurrentLevel();
    EXPECT_EQ(Percent(), "80%");
    EXPECT_FLOAT_EQ(Marker().y, popup().listPos[8].y);
    Seconds(4);
    EXPECT_FALSE(result().panelSupriseBoxClone);
    EXPECT_FALSE(result().panelLevelUpClone);
    EXPECT_EQ(AdRequests(), adsBefore);
    const auto before = Coins();
    popup().OnNextButtonClick();
    Seconds(1.5);
    EXPECT_EQ(Coins(), before);
}

TEST_F(WinPopupAtLevelTest, WinningTheLastLevelOfTheGameOpensTheLevelList) {
    // The last id comes from the real level list, so the test still aims at the end when levels
    // are added.
    const int last = ChapterLevelResources::Load()->listLevel.size() - 1;
    OpenAt(last, last - 1);
    WinCurrentLevel();
    // Read after the win, so that only the effect of next is measured: at the very end of the game
    // it pays nothing and opens the level list, as there is no next chapter to introduce.
    const auto before = Coins();
    popup().OnNextButtonClick();
    Seconds(1.5);
    EXPECT_EQ(levelList_->opened, 1);
    EXPECT_EQ(introduction_->opened, 0);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(popup().IsShown());
}

// Replaying a level of a completed chapter: the video path goes to the chapter's introduction,
// the next button to the following level.
class CompletedChapterReplay : public WinPopupAtLevelTest, public ::testing::WithParamInterface<bool> {};

// Level 5 lies in the first chapter, complete long before frontier 28. The 8 s cover the slower
// video route, whose coins have to land before the popup closes; the next button needs less.
TEST_P(CompletedChapterReplay, VideoLeadsToTheIntroductionNextToTheNextLevel) {
    const bool video = GetParam();
    OpenAt(28, 27);
    Replay(5);
    WinCurrentLevel();
    if (video) popup().OnWatchVideoButtonClick();
    else popup().OnNextButtonClick();
    Seconds(8);
    EXPECT_EQ(introduction_->opened, video ? 1 : 0);
    if (!video) {
        EXPECT_EQ(screen().id, 6);
    }
    EXPECT_FALSE(popup().IsShown());
}

INSTANTIATE_TEST_SUITE_P(VideoOrNext, CompletedChapterReplay, ::testing::Bool());

TEST_F(WinPopupAtLevelTest, TheRandomGiftOpensWhenTheLevelUpPanelCloses) {
    // Stops the test if the helper failed; otherwise the calls below would use a panel that was
    // never created.
    ASSERT_NO_FATAL_FAILURE(LevelUpPanelAfterTheFinale());
    result().HidePanelLevelUp();
    // One frame is enough: the level-up panel is gone and the random gift is already there, so no
    // curtain runs between the two.
    Frame();
    EXPECT_FALSE(result().panelLevelUpClone);
    ASSERT_TRUE(result().panelRandomGiftClone);
    EXPECT_TRUE(result().isShowRandomGift);
    result().panelRandomGiftClone->GetComponent<PanelRandomGift>()->OnClose();
    Frame();
    EXPECT_FALSE(result().panelRandomGiftClone);
    EXPECT_FALSE(result().isShowRandomGift);
}

// The claim's burst used to be wired to nothing, and the hint counter over the popup was never
// hidden under the panel nor shown again after it.
TEST_F(WinPopupAtLevelTest, AClaimBurstsAndTheHintCounterMakesWayForThePanel) {
    ASSERT_NO_FATAL_FAILURE(LevelUpPanelAfterTheFinale());
    GameChapterController& controller = screen();
    EXPECT_FALSE(controller.hintObject->activeSelf()) << "hidden under the level-up panel";
    ASSERT_TRUE(result().particleLevelUp);
    result().panelLevelUpClone->GetComponent<LevelUpGift>()->Onclick();  // the video plays to its end
    Seconds(0.2);
    EXPECT_TRUE(result().particleLevelUp->activeSelf());
    int alive = 0;
    // An active object alone doesn't prove that anything is emitted, so the live particles of the
    // whole tree are added up.
    for (auto* system : result().particleLevelUp->GetComponentsInChildren<engine::ParticleSystem>())
        alive += system->particleCount();
    EXPECT_GT(alive, 0) << "the claim bursts";
    Seconds(2.5);
    ASSERT_TRUE(result().panelRandomGiftClone);
    result().panelRandomGiftClone->GetComponent<PanelRandomGift>()->OnClose();
    // Checked without another frame: closing the gifts must bring the counter back within the same
    // call.
    EXPECT_TRUE(controller.hintObject->activeSelf()) << "shown again once the gifts close";
}

// Declining under a moving curtain used to lose the close: the panel stayed with no way out.
TEST_F(WinPopupAtLevelTest, ADeclineWhileTheCurtainMovesStillClosesThePanel) {
    ASSERT_NO_FATAL_FAILURE(LevelUpPanelAfterTheFinale());
    // Starts a curtain that has nothing to do with the panel, so the back key arrives while the
    // curtain is busy. The decline has to be remembered and carried out after the curtain opens,
    // and the random gift must still follow.
    result().fadeScene5->EndFadeScene(nullptr);  // something else covers the screen
    Frame();
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    result().fadeScene5->StartFadeScene(nullptr);
    Seconds(2);
    EXPECT_FALSE(result().panelLevelUpClone) << "the decline waited for the curtain";
    EXPECT_TRUE(result().panelRandomGiftClone);
}

}  // namespace

namespace {

// The id is the frontier after the win, one above the level just won: winning level 3 gives 4.
struct AfterWinCase {
    int frontierLevelId;
    ResultGameMode::AfterWin expected;
};

class AfterWinDecision : public ::testing::TestWithParam<AfterWinCase> {
protected:
    // Clears the remembered ids before a case and, through TearDown, after it, because Decide
    // compares against them and they are static.
    void SetUp() override { SectionSettings::idGetSupriseBox = SectionSettings::idUnlockPen = 0; }
    void TearDown() override { SetUp(); }
};

using AW = ResultGameMode::AfterWin;

// Tens are decided before fours: 20 and 40 divide by both and give the level-up panel, 12 and 28
// give the box, and 13 gives nothing.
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

// Runs once without a parameter, so it must not call GetParam. With 4 and 10 remembered, those two
// frontiers give nothing, while 8 still gives its box because only an equal id blocks it.
TEST_F(AfterWinDecision, EachPanelIsShownOncePerFrontierLevelInARun) {
    SectionSettings::idGetSupriseBox = 4;
    SectionSettings::idUnlockPen = 10;
    EXPECT_EQ(ResultGameMode::Decide(4), AW::Nothing);
    EXPECT_EQ(ResultGameMode::Decide(10), AW::Nothing);
    EXPECT_EQ(ResultGameMode::Decide(8), AW::SurpriseBox);
}

}  // namespace
