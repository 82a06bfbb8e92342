/*
 * Plays the chapter screen from outside: tests call its handlers or queue input, let the virtual
 * clock run and check what is shown and saved. SetDoneCheck reports a match and starts the success
 * sequence, whose win is recorded only once timeOfAnim has passed, so many tests look shortly
 * before and after a moment. Progress lives in SectionSettings, hints and coins in the profile,
 * and statusUser tells play from an open panel. The screen must be open before the accessors are
 * used, since they dereference static instances.
 */
#include <gtest/gtest.h>

#include "chapter_screen_world.h"
#include "core_test_fakes.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/ui/Button.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/HintAnimation.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/RatePrompt.h"
#include "game/chapter/WinPopup.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "game/services/PanelNoInternet.h"
#include "game/sound/SoundController.h"
#include "game/sound/SoundVfxController.h"
#include "scenes/SceneCatalog.h"

namespace {

// The chapter screen as the game opens it, on the virtual clock.
class ChapterScreenTest : public ChapterScreenWorldTest {
protected:
    void SetUp() override { OpenChapterScreen(); }

    // Looks the instance up at every call and does not check for null, so it works only while a
    // chapter screen exists.
    GameChapterController& screen() { return *GameChapterController::instance(); }
    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    PanelHint& panel() { return *screen().panelHint; }
    // Reads the button's own switch and not whether its parents are active, which is enough to
    // tell which of the two hint buttons is chosen.
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject().activeSelf(); }
};

TEST_F(ChapterScreenTest, ShowsTheFrontierLevel) {
    EXPECT_EQ(screen().id, 0);
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
    EXPECT_EQ(screen().keyword->text, "sun");
    // Ids count from 0 and the label from 1, so id 0 reads "Level 1".
    EXPECT_EQ(screen().showLevel->text, "Level 1");
    EXPECT_EQ(screen().hintImage->sprite, "Hint/sun");
    EXPECT_FALSE(screen().listItem.empty());
}

TEST_F(ChapterScreenTest, TheWinIsRecordedWhenTheSuccessSequenceHasRunItsTime) {
    screen().SetDoneCheck();
    // Stops a tenth of a second short of the end: the effect plays and the praise has replaced the
    // word, but nothing is saved yet. The 0.2 seconds further down cross the moment of recording.
    Seconds(screen().timeOfAnim - 0.1);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);
    EXPECT_TRUE(screen().isParticlePlaying);
    EXPECT_TRUE(screen().keyword->text.empty());
    EXPECT_FALSE(screen().result->text.empty());  // the praise
    Seconds(0.2);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 1);
    EXPECT_FALSE(screen().doneCheck);
    // The win popup is up; its next button leads on.
    engine::GameObject* popup = engine::GameObject::Find("Canvas/WinPopup");
    ASSERT_NE(popup, nullptr);
    popup->GetComponent<WinPopup>()->OnNextButtonClick();
    // Leaves time for the change to the next level, which need not be complete when the button's
    // handler returns.
    Seconds(3);
    EXPECT_EQ(screen().id, 1);
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
}

TEST_F(ChapterScreenTest, AMatchWithTheFingerDownWaitsAtMostTwoSecondsForTheRelease) {
    // No release is ever queued, so the finger stays down for the whole test and only the time
    // limit can let the win through.
    engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {540, 500});
    Frame(2);
    ASSERT_TRUE(LineCreator::instance()->activeLine);
    screen().SetDoneCheck();
    // The win is due at 2 + timeOfAnim. This looks 0.2 seconds before it, and the next wait of 0.4
    // ends 0.2 seconds after it.
    Seconds(2 + screen().timeOfAnim - 0.2);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);
    Seconds(0.4);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
}

TEST_F(ChapterScreenTest, SpendingTheLastHintSwapsTheHintButtonForTheVideoOne) {
    // The rest depends on starting with exactly one hint, so that a single use empties the stock.
    ASSERT_EQ(profile().hint, 1);
    EXPECT_TRUE(Shown(screen().hint));
    EXPECT_FALSE(Shown(screen().hintByAds));
    // One call does three things that are checked below: it takes a hint, swaps the buttons and
    // opens the panel, which moves statusUser from Play to UI.
    screen().Hint();
    EXPECT_EQ(profile().hint, 0);
    EXPECT_FALSE(Shown(screen().hint));
    EXPECT_TRUE(Shown(screen().hintByAds));
    EXPECT_EQ(screen().items->text, "0");
    EXPECT_EQ(screen().statusUser, StatusUser::UI);
    EXPECT_TRUE(panel().IsShown());
}

TEST_F(ChapterScreenTest, CountsAreShownInPlainDigits) {
    // 1 + 1233 = 1234, the shortest kind of number in which a thousands separator would show.
    profile().AddHint(1233);
    Frame();
    EXPECT_EQ(screen().items->text, "1234");
    EXPECT_EQ(screen().hintNumber->text, "1234");
    EXPECT_TRUE(Shown(screen().hint));
}

TEST_F(ChapterScreenTest, TheHintPanelClosesOnlyAfterItHasAppeared) {
    screen().Hint();
    Frame();
    // Comes one frame after opening and is dropped, not kept for later: a second afterwards the
    // panel is still up and has finished appearing.
    panel().OnClose();
    Seconds(1);
    EXPECT_TRUE(panel().IsShown());
    EXPECT_TRUE(panel().checkDoneIn);
    EXPECT_EQ(screen().statusUser, StatusUser::UI);
    panel().OnClose();
    // Play resumes at once, while the panel itself gets up to a second to disappear.
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
    Seconds(1);
    EXPECT_FALSE(panel().IsShown());
}

TEST_F(ChapterScreenTest, AMatchWhileTheHintPanelIsUpClosesItAndRefusesANewOne) {
    screen().Hint();
    Seconds(1);
    // Nothing calls OnClose here; the match alone has to take the panel away.
    screen().SetDoneCheck();
    Frame();
    Seconds(1);
    EXPECT_FALSE(panel().IsShown());
    // Tries both ways in, first the panel's own OnOpen and then the screen's Hint, and neither may
    // work while the match is pending.
    panel().OnOpen();
    EXPECT_FALSE(panel().IsShown());
    screen().Hint();  // ignored while the match is pending
    EXPECT_EQ(profile().hint, 0);
}

TEST_F(ChapterScreenTest, ClearingWhileAMatchIsPendingKeepsTheStrokes) {
    // Each event gets a frame of its own, so the board sees a press, a move and a release one
    // after the other and ends up with a finished stroke.
    engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {400, 500});
    Frame();
    engine::Input::QueuePointer(engine::Input::PointerEvent::Move, {600, 520});
    Frame();
    engine::Input::QueuePointer(engine::Input::PointerEvent::Up, {600, 520});
    Frame();
    // Counts the children afresh at each call, so the same check serves before and after the
    // clear.
    auto strokes = [] { return LineCreator::instance()->Lines->transform().childCount(); };
    ASSERT_GT(strokes(), 0);
    screen().SetDoneCheck();
    screen().ClearClickButon();
    // Gives a removal a frame to take effect, so that a clear that was not refused would show in
    // the count.
    Frame();
    EXPECT_GT(strokes(), 0);
}

TEST_F(ChapterScreenTest, HintElementsPlayTheEntranceAfterElevenIdlesThenAfterEveryTen) {
    engine::GameObject* element = engine::GameObject::Create("HintElement");
    // Kept off until the asset and the graphic are set, so that neither component starts work half
    // filled in.
    element->SetActive(false);
    auto* graphic = element->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "UI/HintPanel/HintPanel";
    auto* rhythm = element->AddComponent<HintAnimation>();
    rhythm->skeletonGraphic = graphic;
    element->SetActive(true);
    // The listener below needs an animation state, so the graphic is initialised by hand instead
    // of waiting for a frame.
    graphic->Initialize(false);
    std::string played;
    // Writes one letter for each start, 'I' for the entrance and 'i' for an idle, and a repeat of
    // the same animation counts again.
    graphic->animationState()->listeners().onStart.Add(
        [&played](engine::TrackEntry& entry) { played += entry.animation().name == "in" ? 'I' : 'i'; });
    // An entrance lasts 0.4 seconds and an idle 1.6. The sum, 35.6 seconds, ends halfway through
    // the first idle after the third entrance, so small timing errors do not change the letters.
    Seconds(0.4 + 1.6 * 11 + 0.4 + 1.6 * 10 + 0.4 + 0.8);
    const std::string expected = "I" + std::string(11, 'i') + "I" + std::string(10, 'i') + "I" + "i";
    EXPECT_EQ(played, expected);
}

TEST_F(ChapterScreenTest, ATargetWithNothingToFadeChangesThePictureWhenTheEffectArrives) {
    auto& after = screen().listObjAfter;
    ASSERT_FALSE(after.empty());
    // A bare object has no graphic that could fade. The picture then changes between 0.4 and 0.6
    // seconds after the match, where the next test, with a real target, sees it only between 1.1
    // and 1.4.
    screen().listItem.front() = engine::GameObject::Create("Bare", &screen().parent->transform());
    screen().SetDoneCheck();
    Seconds(0.4);
    EXPECT_FALSE(after.front()->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(after.front()->activeSelf());
    // The picture has already changed, but the completion effect is not on yet.
    EXPECT_FALSE(screen().particlePrefabComplete->activeSelf());
}

TEST_F(ChapterScreenTest, TheMissingObjectFadesInBeforeThePictureChanges) {
    auto& after = screen().listObjAfter;
    screen().SetDoneCheck();
    // 0.5 seconds for the effect to arrive and 0.6 into the fade: the picture must still be the
    // old one.
    Seconds(0.5 + 0.6);
    EXPECT_FALSE(after.front()->activeSelf());
    Seconds(0.3);
    EXPECT_TRUE(after.front()->activeSelf());
    EXPECT_TRUE(screen().particlePrefabComplete->activeSelf());
}

// A video that is always watched to the end; the reward arrives as from the ad's own thread.
class WatchedVideo : public engine::Component, public RewardedVideo {
public:
    int asked = 0;
    // Registering in the slot is what lets the screen find this video, so adding the component is
    // all a test has to do.
    void Awake() override { ComponentSlot<RewardedVideo>::Register(this, *this); }
    void ShowReward(std::function<void()> onReward) override {
        ++asked;
        // Pays out before ShowReward returns. The screen may not grant the skip inside this call,
        // which is why the level is still 0 right after SkipLevel.
        onReward();
    }
};

class PromptCounter : public engine::Component, public RatePrompt {
public:
    // Counts the times the screen opens the prompt; nothing is shown, so the timing can be checked
    // without a real panel.
    int opened = 0;
    void Awake() override { ComponentSlot<RatePrompt>::Register(this, *this); }
    void OnOpen() override { ++opened; }
};

TEST_F(ChapterScreenTest, SkippingTheFrontierAdvancesItLikeAWinWithoutThePopup) {
    auto* video = engine::GameObject::Create("Video")->AddComponent<WatchedVideo>();
    screen().SkipLevel();
    EXPECT_EQ(video->asked, 1);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);  // granted on the next frame
    Seconds(3);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 1);
    EXPECT_EQ(screen().id, 1);
    EXPECT_EQ(profile().coin, 600);
}

// A skip asked for, or paid by a video that ends, while the level is being won (the success
// sequence or the win popup) would record the next level as won too: it is refused.
TEST_F(ChapterScreenTest, ASkipWhileTheLevelIsBeingWonIsRefused) {
    // The table names two moments for two orders of events. A time of 0 stands for the popup,
    // because timeOfAnim has to be read from the screen when the round runs.
    const struct {
        const char* moment;
        double secondsAfterMatch;  // when the skip is pressed, or when the video ends
        bool skipBeforeMatch;      // the video started before the match
    } cases[] = {{"skip pressed in the success sequence", 0.5, false},
                 {"skip pressed with the win popup up", 0, false},
                 {"video ends in the success sequence", 0.5, true},
                 {"video ends with the win popup up", 0, true}};
    // This fake holds a request until EarnReward is called, so a round can choose when the video
    // ends.
    auto* video = engine::GameObject::Create("Video")->AddComponent<FakeRewardedVideo>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        // Read anew in each round: the screen is not reopened, so every round starts one level
        // further on than the last.
        const int frontier = SectionSettings::LastProcessingLevel();
        // The request is made while the level is still being drawn and is accepted; only its
        // reward comes too late.
        if (c.skipBeforeMatch) screen().SkipLevel();
        screen().SetDoneCheck();
        Seconds(c.secondsAfterMatch > 0 ? c.secondsAfterMatch : screen().timeOfAnim + 0.2);
        if (!c.skipBeforeMatch) screen().SkipLevel();
        // A skip pressed after the match is refused and asks for no video, so there may be nothing
        // to pay. If one were accepted, its reward would push the frontier to + 2 and fail the
        // checks below.
        if (!video->asked.empty()) video->EarnReward();
        Seconds(3);
        // Rounds that stopped 0.5 seconds into the sequence still need its remainder before their
        // win is recorded; the popup rounds are already past that.
        if (c.secondsAfterMatch > 0) Seconds(screen().timeOfAnim);
        EXPECT_EQ(SectionSettings::LastProcessingLevel(), frontier + 1) << "one win, no skip on top";
        EXPECT_EQ(SectionSettings::CurrentLevel(), frontier + 1);
        // Leaves the won level so that the next round, or the final skip, starts from a level in
        // play.
        screen().NextLevel();
        Frame();
    }
    // Drawing the next level, a skip asks for its video again.
    screen().SkipLevel();
    // The refusal ends with the win. Exactly one request also shows that the earlier ones are no
    // longer waiting.
    EXPECT_EQ(video->asked.size(), 1u);
}

TEST_F(ChapterScreenTest, TheSixthAndTwentyFirstLevelsAskForTheRatingOneSecondLater) {
    auto* prompt = engine::GameObject::Create("Prompt")->AddComponent<PromptCounter>();
    auto& levels = LevelMode::LevelManager::instance()->levels;
    // Ids count from 0, so 5 and 20 are the sixth and twenty-first levels. Their neighbours 4 and
    // 21 must not ask.
    for (int id : {4, 5, 20, 21}) {
        SCOPED_TRACE(id);
        // The counter runs on through all four rounds, so each compares with its own starting
        // count.
        const int before = prompt->opened;
        screen().NextToSpecialLevel(levels[id]);
        Seconds(0.9);
        // Checked at 0.9 seconds and again at 1.1, so that the prompt has to open about one second
        // after the level does and not together with it.
        EXPECT_EQ(prompt->opened, before);
        Seconds(0.2);
        EXPECT_EQ(prompt->opened, before + (id == 5 || id == 20 ? 1 : 0));
    }
}

// ---- Sound on the chapter screen ----

class ChapterScreenSoundTest : public ChapterScreenTest {
protected:
    // Replaces the base SetUp instead of calling it, because sound has to be enabled before the
    // screen opens and starts its music.
    void SetUp() override {
        EnableSound();
        OpenChapterScreen();
    }
};

TEST_F(ChapterScreenSoundTest, ChapterModePlaysTheInGameMusic) {
    SoundController& sound = *SoundController::instance();
    ASSERT_FALSE(sound.ListbgIngame.empty());
    EXPECT_EQ(sound.bgSoundSource->clip(), sound.ListbgIngame.front()) << "not the menu music";
    EXPECT_TRUE(sound.bgSoundSource->IsPlaying());
}

TEST_F(ChapterScreenSoundTest, EveryButtonPressClicks) {
    SoundController& sound = *SoundController::instance();
    auto clicking = [&sound] {
        int playing = 0;
        // Adds 1 for each source that both holds the button clip and is playing; a source that
        // merely kept the clip from an earlier click does not count.
        for (auto* source : sound.audioSources) playing += source->clip() == sound.SFX_BUTTON && source->IsPlaying();
        return playing;
    };
    ASSERT_EQ(clicking(), 0);
    engine::GameObject::Find("Canvas/ClearButton")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicking(), 1);
}

// ---- The no-network panel ----

TEST_F(ChapterScreenTest, TheNoNetworkPanelOpensOverADimAndKeepsTheBoardFromDrawing) {
    auto* panel = screen().panelNoInternet->GetComponent<PanelNoInternet>();
    ASSERT_NE(panel, nullptr) << "the panel is the game's PanelNoInternet";
    screen().OpenPanelNoInternet();
    Frame();
    EXPECT_TRUE(panel->IsShown());
    auto* state = panel->skeletonGraphic->animationState();
    ASSERT_NE(state, nullptr);
    // Track 0 holds the entrance one frame after opening; half a second later the dim has reached
    // its full alpha and the idle has taken over.
    EXPECT_EQ(state->GetCurrent(0)->animation().name, panel->inAnim) << "it pops in";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(panel->dim->color.a, PanelNoInternet::kDimAlpha);
    EXPECT_EQ(state->GetCurrent(0)->animation().name, panel->idleAnim);

    // A stroke over the dim draws nothing.
    LineCreator& board = *LineCreator::instance();
    // Remembered and compared afterwards, so the check does not depend on the board being empty at
    // the start.
    const size_t strokes = board.ink->size();
    engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {540, 1400});
    Frame();
    for (int i = 1; i <= 8; ++i) {
        engine::Input::QueuePointer(engine::Input::PointerEvent::Move, {540.f + 20 * i, 1400});
        Frame();
    }
    engine::Input::QueuePointer(engine::Input::PointerEvent::Up, {700, 1400});
    Frame();
    EXPECT_FALSE(board.activeLine);
    EXPECT_EQ(board.ink->size(), strokes);

    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(0.5);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "back closes it";
}

// ---- Back on the play screen ----

TEST_F(ChapterScreenTest, BackClosesTheHintPanelAndOtherwiseDoesNothing) {
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(screen().statusUser, StatusUser::Play) << "nothing open: nothing happens";
    screen().Hint();
    // The panel ignores a close until it has finished appearing, so the back key has to wait for
    // that.
    Seconds(1);
    ASSERT_TRUE(panel().IsShown());
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1);
    EXPECT_FALSE(panel().IsShown());
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
}

// ---- The success sequence ----

// The picture waits three seconds for the popup; it used to stand still for them.
TEST_F(ChapterScreenTest, ThePictureStaysAliveWhileItWaitsForThePopup) {
    engine::Transform& picture = screen().parent->transform();
    // Taken before the match, as the scale to which the sway has to return in the end.
    const float rest = picture.localScale().x;
    screen().SetDoneCheck();
    Seconds(2.0);  // the object has faded in and the picture changed
    const float early = picture.localScale().x;
    // A second look 0.2 seconds on: a picture standing still would give the same scale twice.
    Seconds(0.2);
    const float later = picture.localScale().x;
    EXPECT_NE(early, later) << "the picture sways";
    ASSERT_TRUE(screen().happySparkles);
    EXPECT_TRUE(screen().happySparkles->activeSelf());
    int alive = 0;
    // Sums the particles over all child systems, since an active object could still have none
    // alive.
    for (auto* system : screen().happySparkles->GetComponentsInChildren<engine::ParticleSystem>()) alive += system->particleCount();
    EXPECT_GT(alive, 0) << "sparkles twinkle";
    engine::GameObject* stars = engine::GameObject::Find("Picture/HappyStars");
    ASSERT_NE(stars, nullptr);
    EXPECT_NE(stars->GetComponent<SoundVfxController>(), nullptr) << "the stars chime";
    // 2.2 seconds have already passed, so another full timeOfAnim ends well after the popup has
    // opened.
    Seconds(screen().timeOfAnim);
    EXPECT_FALSE(screen().happySparkles->activeSelf()) << "the popup has opened";
    EXPECT_FLOAT_EQ(picture.localScale().x, rest) << "back at rest";
}

TEST_F(ChapterScreenTest, TheWinCelebrationIsItsOwnEffectAndTheOverlayShowsTheHints) {
    ASSERT_TRUE(screen().particleWin);
    EXPECT_NE(screen().particleWin.get(), screen().particlePrefabComplete.get()) << "not the success burst";
    ASSERT_TRUE(screen().hintObject);
    EXPECT_FALSE(screen().hintObject->transform().children().empty()) << "the overlay has content";
    EXPECT_NE(screen().hintObject->GetComponentInChildren<HintAnimation>(true), nullptr);
    screen().SetDoneCheck();
    // The popup opens at timeOfAnim and the win effect plays one second later, so this looks 0.2
    // seconds into it.
    Seconds(screen().timeOfAnim + 1.2);
    EXPECT_TRUE(screen().hintObject->activeSelf());
    int alive = 0;
    for (auto* system : screen().particleWin->GetComponentsInChildren<engine::ParticleSystem>()) alive += system->particleCount();
    EXPECT_GT(alive, 0) << "played one second after the popup opens";
}

// A player at level 13 who goes back to level 4.
class ChapterReplayTest : public ChapterScreenTest {
protected:
    // The saved progress is written in the constructor because gtest runs SetUp, which opens the
    // screen, only afterwards. Stored levels count from 0, so 12 is level 13 and 11 the last one
    // won.
    ChapterReplayTest() {
        engine::PlayerPrefs::SetInt(SectionSettings::LastProcessingLevelKey, 12);
        engine::PlayerPrefs::SetInt(SectionSettings::LastWinLevelKey, 11);
    }
};

TEST_F(ChapterReplayTest, WinningAPassedLevelMarksTheReplayAndKeepsTheFrontier) {
    EXPECT_EQ(screen().id, 12);
    screen().NextToLevel(LevelMode::LevelManager::instance()->levels[3]);
    EXPECT_EQ(screen().id, 3);
    screen().SetDoneCheck();
    Seconds(screen().timeOfAnim + 0.2);
    EXPECT_TRUE(screen().checkPassLevel);
    // The current level moves on from 3 to 4 as after any win, but the frontier and the last won
    // level keep their stored values, so a replay cannot lower the player's progress.
    EXPECT_EQ(SectionSettings::CurrentLevel(), 4);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 12);
    EXPECT_EQ(SectionSettings::LastWinLevel(), 11);
}

}  // namespace
