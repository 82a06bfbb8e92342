/*
 * Exercises the level list: which levels can be pressed, how the pager moves between chapter
 * cards, and how the list opens and is left. Tests store progress through OpenAt and then open the
 * list through its button, because cards and buttons are judged against that progress. Presses are
 * made by calling the click handlers directly, followed by enough simulated time for the curtain
 * or the glide to finish. Level ids and chapter indexes both count from zero, with ten levels to a
 * chapter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/chapter/ChapterItemView.h"
#include "game/chapter/ChapterModeScroller.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelItemView.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/ListLevelPopup.h"
#include "game/chapter/MenuLevelMode.h"
#include "game/core/SectionSettings.h"

namespace {

// The chapter screen with the level list; progress is stored before the screen opens.
class LevelListTest : public ChapterScreenWorldTest {
protected:
    void OpenAt(int frontier, int lastWon) {
        SectionSettings::CurrentLevel(frontier);
        SectionSettings::LastProcessingLevel(frontier);
        SectionSettings::LastWinLevel(lastWon);
        OpenChapterScreen();
    }
    // The list button, then the curtain closes and opens again.
    void OpenList() {
        MenuLevelMode::instance()->OnListLevelButtonClick();
        Seconds(1.5);
    }
    ListLevelPopup& list() { return *MenuLevelMode::instance()->listLevelPopup; }
    ChapterItemView& card(int chapter) { return *list().chapterItemViews.at(static_cast<size_t>(chapter)); }
    // Splits the id into card and button: id 17 is button 7 on card 1. An id beyond the data
    // throws from at() instead of reading past the end.
    LevelItemView& button(int levelId) { return *card(levelId / 10).levelsItemView.at(static_cast<size_t>(levelId % 10)); }
    GameChapterController& screen() { return *GameChapterController::instance(); }
    std::string ButtonAnimation(int levelId) {
        // With nothing playing on track 0 the result is an empty string, so the comparison fails
        // with a message instead of dereferencing null.
        auto entry = button(levelId).skeletonGraphic->animationState()->GetCurrent(0);
        return entry ? entry->animation().name : std::string();
    }
};

TEST_F(LevelListTest, LevelButtonsShowPassedOpenAndLockedLevels) {
    OpenAt(14, 13);
    OpenList();
    ASSERT_TRUE(list().IsShown());
    EXPECT_EQ(screen().statusUser, StatusUser::ListLevel);
    struct Case {
        int levelId;
        bool open, ticked;
        const char* animation;
    };
    // With 13 won and 14 the frontier, ids up to 13 are open and ticked, 14 is open without a
    // tick, and 15 onwards is locked. The ids all belong to card 1, and the label is the id plus
    // one, so id 14 reads "15".
    for (const Case& c : {Case{10, true, true, "unlock"}, Case{13, true, true, "unlock"}, Case{14, true, false, "unlock"},
                          Case{15, false, false, "lock"}, Case{19, false, false, "lock"}}) {
        SCOPED_TRACE("level id " + std::to_string(c.levelId));
        EXPECT_EQ(button(c.levelId).IsOpen(), c.open);
        EXPECT_EQ(button(c.levelId).tickObj->activeSelf(), c.ticked);
        EXPECT_EQ(ButtonAnimation(c.levelId), c.animation);
        EXPECT_EQ(button(c.levelId).levelIdText->text, std::to_string(c.levelId + 1));
    }
}

TEST_F(LevelListTest, ALockedLevelIgnoresThePressAndAPassedOneIsPlayedAgain) {
    OpenAt(14, 13);
    OpenList();
    button(17).OnLevelButtonClick();
    // As long a wait as a real press gets below, so a wrongly accepted press would have had time
    // to hide the list.
    Seconds(1.5);
    EXPECT_TRUE(list().IsShown());
    EXPECT_EQ(SectionSettings::CurrentLevel(), 14);

    // Level 3 sits on card 0 while the list stands on card 1; calling the handler directly needs
    // no scrolling first.
    button(3).OnLevelButtonClick();
    Seconds(1.5);
    EXPECT_FALSE(list().IsShown()) << "the list is hidden behind the curtain";
    EXPECT_EQ(screen().id, 3);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 3);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 14) << "replaying leaves the frontier alone";
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
    EXPECT_TRUE(screen().drawBoard->activeSelf());
}

TEST_F(LevelListTest, TheListOpensOnTheCurrentChapterEveryTime) {
    OpenAt(23, 22);
    OpenList();
    const int chapters = static_cast<int>(LevelMode::LevelManager::instance()->chapterLevels.size());
    // More than three chapters keeps index 2 away from the last card, so the pager is tested in
    // the middle of the strip.
    ASSERT_GT(chapters, 3);
    EXPECT_EQ(list().totalChapter, chapters) << "one card per chapter of the data";
    // Level id 23 belongs to chapter index 23 / 10 = 2.
    EXPECT_EQ(list().currentProcessingChapter->chapterIndex, 2);
    ChapterModeScroller& pager = *list().scroller;
    EXPECT_EQ(pager.maxItems, chapters);
    EXPECT_EQ(pager.itemIndex, 2);
    // The position runs from 0 to 1 across the gaps between cards, one fewer than the cards: with
    // 11 chapters, index 2 would stand at 0.2.
    EXPECT_NEAR(pager.Position(), 2.f / static_cast<float>(chapters - 1), 1e-4);

    pager.OnLeftButtonClick();
    Seconds(0.6);
    EXPECT_EQ(pager.itemIndex, 1);
    EXPECT_NEAR(pager.Position(), 1.f / static_cast<float>(chapters - 1), 1e-4) << "the arrow glides one chapter";
    // Reopened while the pager still stands on card 1, to show that opening returns to the current
    // chapter and not to the card last viewed.
    list().Hide();
    list().OnOpen();
    Frame();
    EXPECT_EQ(pager.itemIndex, 2);
    EXPECT_NEAR(pager.Position(), 2.f / static_cast<float>(chapters - 1), 1e-4);
}

// A drag moves the strip; letting go glides to the chosen card in half a second.
TEST_F(LevelListTest, ADragPastTheToleranceSnapsToTheNextChapterAndASmallOneSnapsBack) {
    OpenAt(14, 13);
    OpenList();
    ChapterModeScroller& pager = *list().scroller;
    // The distance between neighbouring cards in normalized scroll position, so card n rests at n
    // * step.
    const float step = pager.spaceBetween;
    // Both pointer events use the same point, so the strip is moved only by the position set in
    // between. The pointer has to be down while it changes and released afterwards, and the last
    // frame lets the pager notice the release and choose a card.
    auto dragTo = [&](float p) {
        engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {540, 1100});
        Frame();
        list().chapterScrollRect->SetHorizontalNormalizedPosition(p);
        pager.OnValueChanged({});
        engine::Input::QueuePointer(engine::Input::PointerEvent::Up, {540, 1100});
        Frame();
    };
    // The strip starts at card 1, resting at step. Going 0.006 beyond it passes the tolerance and
    // selects card 2, while the 0.004 used further down does not.
    dragTo(step + 0.006f);
    EXPECT_EQ(pager.itemIndex, 2);
    EXPECT_TRUE(pager.IsSnapping());
    // Slightly longer than the half-second glide, so the strip must be at rest.
    Seconds(0.55);
    EXPECT_FALSE(pager.IsSnapping());
    EXPECT_NEAR(pager.Position(), 2 * step, 1e-4);

    dragTo(2 * step + 0.004f);
    EXPECT_EQ(pager.itemIndex, 2) << "within the tolerance the card stays";
    Seconds(0.55);
    EXPECT_NEAR(pager.Position(), 2 * step, 1e-4);

    pager.JumpToChapter(0);
    list().chapterScrollRect->SetHorizontalNormalizedPosition(0);
    // Far beyond the left end, so the position expected below can only come from the limit applied
    // in OnValueChanged.
    list().chapterScrollRect->SetHorizontalNormalizedPosition(-0.5f);
    pager.OnValueChanged({});
    EXPECT_NEAR(pager.Position(), -pager.halfSpaceBetween, 1e-4) << "never more than half a card before the first";
}

TEST_F(LevelListTest, ArrowsHideAtTheEndsOfTheJourney) {
    OpenAt(0, 0);
    OpenList();
    ChapterModeScroller& pager = *list().scroller;
    EXPECT_FALSE(pager.leftButton->activeSelf());
    EXPECT_TRUE(pager.rightbutton->activeSelf());
    // Going from the first card to the last takes maxItems - 1 presses, so the final press is one
    // too many and must change nothing.
    for (int i = 0; i < pager.maxItems; ++i) {
        pager.OnRightButtonClick();
        // Lets each glide end before the next press.
        Seconds(0.6);
    }
    EXPECT_EQ(pager.itemIndex, pager.maxItems - 1) << "the pager never passes the last chapter there is";
    EXPECT_FALSE(pager.rightbutton->activeSelf());
    EXPECT_TRUE(pager.leftButton->activeSelf());
}

TEST_F(LevelListTest, TheListOpensOnAChaptersFirstLevelRightAfterStart) {
    OpenAt(10, 9);  // a new chapter opens with the round cover, the curtain standing open under it
    OpenList();
    EXPECT_TRUE(list().IsShown()) << "the curtain takes the list button's close";
}

TEST_F(LevelListTest, TheListButtonIsIgnoredWhileAMatchIsCelebrated) {
    OpenAt(2, 1);
    // Puts the screen into its celebration, and the list button is pressed before any time passes.
    screen().SetDoneCheck();
    MenuLevelMode::instance()->OnListLevelButtonClick();
    Seconds(1.5);
    EXPECT_FALSE(list().IsShown());
    EXPECT_NE(screen().statusUser, StatusUser::ListLevel);
}

TEST_F(LevelListTest, CardsHoldTheirChaptersProgress) {
    OpenAt(14, 13);
    OpenList();
    // A chapter with nothing passed waits, frozen, at its first level's mark.
    ChapterItemView& unplayed = card(4);
    // Chapter index 4 holds levels 40 to 49, all beyond the frontier at 14.
    unplayed.Show(true);
    // The marks are animation events named with a prefix and a number counted from one, so "1"
    // belongs to the chapter's first level. The time is read from the skeleton data, so the test
    // follows changes to the animation.
    const float firstMark = *unplayed.skeletonGraphic->skeletonData()->FindEventTime(
        unplayed.inAnim, unplayed.chapterLevel->TypeStringEvent + "1");
    EXPECT_FLOAT_EQ(unplayed.trackTime, firstMark);
    EXPECT_EQ(unplayed.skeletonGraphic->timeScale, 0.f);
    EXPECT_FALSE(unplayed.IsPassed());
    // A passed chapter plays its whole animation, looping.
    ChapterItemView& passed = card(0);
    // Levels 0 to 9 all lie below the last win at 13, which makes chapter 0 a passed one.
    passed.Show(true);
    EXPECT_TRUE(passed.IsPassed());
    auto entry = passed.skeletonGraphic->animationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->loop());
    // Only the cards near the screen keep their heavy content.
    EXPECT_TRUE(card(1).optimizeContainer->activeSelf());
    // Card 10 is nine cards from the current one. The lookup needs at least eleven chapters in the
    // data and throws with fewer.
    EXPECT_FALSE(card(10).optimizeContainer->activeSelf());
}

TEST_F(LevelListTest, HomeLeavesForTheMainMenu) {
    SectionSettings::WriteBool("FirstOpent", true);  // not the first launch, which goes straight back to play
    OpenAt(3, 2);
    OpenList();
    list().OnHomeButtonClick();
    // Time for the curtain to close and the scene to change before the active scene is read.
    Seconds(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::MainMenu);
}

}  // namespace
