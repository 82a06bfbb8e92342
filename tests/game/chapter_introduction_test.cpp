/*
 * Drives the chapter introduction on simulated time, from the chapter animation through the world
 * map to the chapter's first level. The tests call OnOpen themselves and then move the clock with
 * Seconds, so an expectation holds for the total time advanced up to that line. Progress is stored
 * before the screen opens, and the popups are then reached through the MenuLevelMode singleton.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelAnimationPopup.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/MenuLevelMode.h"
#include "game/chapter/WorldMapPopup.h"
#include "game/core/SectionSettings.h"

namespace {

// The chapter screen standing at the first level of the second chapter, as after a chapter's
// tenth win, with its introduction and world map.
class ChapterIntroductionTest : public ChapterScreenWorldTest {
protected:
    void SetUp() override {
        // Level ids count from zero, ten to a chapter: id 10 is the first level of chapter index
        // 1, and id 9 is the tenth level of the chapter before it.
        SectionSettings::CurrentLevel(10);
        SectionSettings::LastProcessingLevel(10);
        SectionSettings::LastWinLevel(9);
        OpenChapterScreen();
    }
    LevelAnimationPopup& introduction() { return *MenuLevelMode::instance()->levelAnimationPopup; }
    WorldMapPopup& map() { return *MenuLevelMode::instance()->worldMapPopup; }
    float GlobeSpeed() { return map().AnimEarth->animationState()->timeScale(); }
    const ChapterLevels& Chapter() { return *LoadLevel::instance()->curentChapterLevel; }
    // Opens the map straight away and waits until the player may tap on.
    void WaitForTheWayOn(double atMost) {
        // Returns quietly when the time runs out, so the caller has to check CanContinue
        // afterwards.
        for (double t = 0; t < atMost && !map().CanContinue(); t += 0.1) Seconds(0.1);
    }
};

TEST_F(ChapterIntroductionTest, TheChapterAnimationSlowsAtTheMarkAndHandsOverToTheMap) {
    introduction().OnOpen();
    ASSERT_TRUE(introduction().IsShown());
    EXPECT_EQ(introduction().txtNameChapter->text, Chapter().chaptername());
    EXPECT_EQ(introduction().currentIdChapter, 1);
    EXPECT_FALSE(introduction().btnSkip->activeSelf());
    Seconds(2.1);
    EXPECT_TRUE(introduction().btnSkip->activeSelf()) << "the skip button comes after two seconds";
    EXPECT_FLOAT_EQ(introduction().AnimLevel->animationState()->timeScale(), LevelAnimationPopup::kSlowTimeScale)
        << "the first level's mark has been reached";
    EXPECT_FALSE(map().IsShown());
    // Both waits add up to 3.9 s. With 3.5 s needed from the mark to the end of the fade, the mark
    // must come within the first 0.4 s.
    Seconds(1.8);  // three seconds after the mark, and the half-second fade
    EXPECT_FALSE(introduction().IsShown());
    EXPECT_TRUE(map().IsShown());
    EXPECT_TRUE(SectionSettings::ReadBool("SkipAnim1"));
}

TEST_F(ChapterIntroductionTest, SkippingClosesOnceAndOpensTheMapOnce) {
    introduction().OnOpen();
    Seconds(0.1);
    introduction()._btnSkipAnim();
    // No time passes between the two presses, so the second one arrives while the first close is
    // still under way.
    introduction()._btnSkipAnim();
    Seconds(0.6);
    ASSERT_TRUE(map().IsShown());
    // Kept as the stamp of the first opening; a second opening would change it.
    const float opened = map().timeCurrent;
    Seconds(5);  // past the point where the slowed mark would have closed the popup again
    EXPECT_FLOAT_EQ(map().timeCurrent, opened) << "the map was opened once";
    EXPECT_FALSE(introduction().IsShown());
}

TEST_F(ChapterIntroductionTest, TheGlobeStopsAtTheChaptersCityAndOnlyThenOffersTheWayOn) {
    map().OnOpen();
    // Sent by hand before any time has passed, so even the right stop name comes too early to
    // count.
    map().HandleEvent("stop_" + std::to_string(Chapter().FrameEarth));
    EXPECT_TRUE(map().isCheckEvent) << "a stop within the first 2.5 s is ignored";
    EXPECT_FLOAT_EQ(map().AnimEarth->timeScale, 1.5f);
    EXPECT_FALSE(map().CanContinue());
    WaitForTheWayOn(12);
    ASSERT_TRUE(map().CanContinue());
    EXPECT_FLOAT_EQ(GlobeSpeed(), 0.f) << "the globe stopped at the city";
    EXPECT_EQ(map().txtCity->text, Chapter().ListCity.front());
    EXPECT_TRUE(map().AnimCheckPoint->gameObject().activeSelf());
    const engine::Vec3 marker = map().AnimCheckPoint->transform().localPosition();
    EXPECT_FLOAT_EQ(marker.x, Chapter().potisionCountryX);
    EXPECT_FLOAT_EQ(marker.y, Chapter().potisionCountryY);

    map().OnClose();
    map().OnClose();
    Seconds(1.5);
    EXPECT_FALSE(map().IsShown());
    EXPECT_EQ(GameChapterController::instance()->id, 10) << "the chapter's first level follows";
    EXPECT_EQ(GameChapterController::instance()->statusUser, StatusUser::Play);
}

TEST_F(ChapterIntroductionTest, AChapterWithoutItsStopStillGetsItsWayOn) {
    // Works on a copy, so the changed FrameEarth does not reach the loaded chapter data that other
    // code may share.
    auto broken = std::make_shared<ChapterLevels>(Chapter());
    broken->FrameEarth = 99;
    LoadLevel::instance()->curentChapterLevel = broken;
    map().OnOpen();
    Seconds(10);
    EXPECT_FALSE(map().CanContinue()) << "it spins while its stop might still come";
    // With the 10 s already spent, the way on must appear no later than about 18 s after opening.
    WaitForTheWayOn(8);
    EXPECT_TRUE(map().CanContinue());
}

}  // namespace
