/*
 * Drives the chapter screen's tutorial pointer through its three steps and checks where it stands,
 * what it plays and which steps are recorded as finished. OpenAt stores progress and opens the
 * screen; the tests then call the tutorial or game controller as the player's actions would, and
 * let virtual time pass. The steps share a single pointer, while each has its own stored flag, so
 * visibility and completion are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/TutorialController.h"
#include "game/core/SectionSettings.h"

namespace {

// The chapter screen with its tutorial pointer, on the virtual clock.
class TutorialTest : public ChapterScreenWorldTest {
protected:
    // Progress is written before the screen opens, because the tutorial's first step depends on
    // the level found there. Level 0 has no predecessor, so its last win is stored as 0. Opening
    // already uses up 1.5 s, which the tests' timings have to include.
    void OpenAt(int level) {
        SectionSettings::CurrentLevel(level);
        SectionSettings::LastProcessingLevel(level);
        SectionSettings::LastWinLevel(level > 0 ? level - 1 : 0);
        OpenChapterScreen();
    }
    TutorialController& tutorial() { return *TutorialController::instance(); }
    bool PointerShown() { return tutorial().currentAnim->gameObject().activeSelf(); }
    // Reads track 0 and gives an empty name when nothing plays there, so a comparison fails
    // instead of dereferencing a missing entry.
    std::string PointerAnimation() {
        auto entry = tutorial().currentAnim->animationState()->GetCurrent(0);
        return entry ? entry->animation().name : std::string();
    }
    float PointerAlpha() { return tutorial().currentAnim->color.a; }
    engine::Vec3 PointerAt() { return tutorial().currentAnim->transform().position(); }
    engine::Vec3 Anchor(const engine::Ref<engine::GameObject>& anchor) { return anchor->transform().position(); }
    bool Stored(int step) { return SectionSettings::ReadBool(TutorialController::FlagKey(step)); }
};

// Depth is left out; only the position on the screen plane has to match.
void ExpectAt(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(TutorialTest, TheFirstLevelCirclesThenShowsAStrokeAndIsFinishedByTheWin) {
    OpenAt(0);
    ASSERT_TRUE(PointerShown());
    EXPECT_EQ(PointerAnimation(), "circle");
    ExpectAt(PointerAt(), Anchor(tutorial().TransParentLevel1));
    Seconds(2);  // 3.5 s since the screen opened
    EXPECT_EQ(PointerAnimation(), "circle");
    Seconds(2);  // after 4 s it fades out, then comes back at the second anchor
    EXPECT_EQ(PointerAnimation(), "line");
    ExpectAt(PointerAt(), Anchor(tutorial().TransParentLevel1_1));

    tutorial().HideTutorialPointer1();  // the player's first stroke
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(Stored(1)) << "a player who leaves before winning sees it again";
    tutorial().HideTutorialLevel1();  // the win
    EXPECT_TRUE(Stored(1));
}

TEST_F(TutorialTest, AStrokeBeforeTheSecondPhaseKeepsThePointerAway) {
    OpenAt(0);
    // Makes 2.5 s since opening, still short of the 4 s at which the second phase begins. The 6 s
    // after the stroke run well past that point, so a phase left pending would bring the pointer
    // back.
    Seconds(1);
    tutorial().HideTutorialPointer1();
    Seconds(6);
    EXPECT_FALSE(PointerShown()) << "the pending stroke animation was stopped with the pointer";
}

TEST_F(TutorialTest, FailuresShowTheClearTapThenTheMirroredHintTap) {
    OpenAt(3);
    EXPECT_FALSE(PointerShown()) << "the first step belongs to the very first level";
    tutorial().ShowTutorialLevel2();
    ASSERT_TRUE(PointerShown());
    EXPECT_EQ(PointerAnimation(), "click");
    ExpectAt(PointerAt(), Anchor(tutorial().TransParentLevel2));
    // The step is active at once but still transparent, so being shown and being visible are
    // separate checks.
    EXPECT_EQ(PointerAlpha(), 0.f);
    Seconds(0.9);
    EXPECT_NEAR(PointerAlpha(), 1.f, 1e-3) << "it fades in after a quarter second";
    // The button handler itself must finish step 2: the test never calls the tutorial's own hide
    // method here. The hint button does the same for step 3.
    GameChapterController::instance()->ClearClickButon();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Stored(2));
    tutorial().ShowTutorialLevel2();
    EXPECT_FALSE(PointerShown()) << "a finished step never comes back";

    tutorial().ShowTutorialLevel3();
    ASSERT_TRUE(PointerShown());
    ExpectAt(PointerAt(), Anchor(tutorial().TransParentLevel3));
    EXPECT_EQ(tutorial().currentAnim->transform().localScale().x, -1.f) << "mirrored";
    GameChapterController::instance()->Hint();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Stored(3));
}

TEST_F(TutorialTest, StepsShareOnePointerAndEachIsShownOncePerScene) {
    OpenAt(3);
    // Hiding finishes a step only if it was shown before, so this early call must neither store
    // the flag nor use up the step: step 3 can still be shown below.
    tutorial().HideTutorialLevel3();
    EXPECT_FALSE(Stored(3)) << "a step never shown is not finished";
    tutorial().ShowTutorialLevel2();
    tutorial().ShowTutorialLevel3();
    tutorial().HideTutorialLevel2();  // finishing a shown step hides the pointer, whatever it shows
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Stored(2));
    EXPECT_FALSE(Stored(3)) << "only the finished step's flag is stored";
    // Step 3 has no stored flag at this point, so what stops it is the record of steps shown in
    // this scene, not the saved progress.
    tutorial().ShowTutorialLevel3();
    EXPECT_FALSE(PointerShown()) << "already shown in this scene";
}

}  // namespace
