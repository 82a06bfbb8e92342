#include <gtest/gtest.h>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/HintAnimation.h"
#include "game/chapter/LevelManager.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "scenes/SceneCatalog.h"

namespace {

// The chapter screen as the game opens it, on the virtual clock.
class ChapterScreenTest : public GameWorldTest {
protected:
    ChapterScreenTest() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world().LoadSceneImmediately(SectionSettings::GamePlayLevelMode);
        Seconds(1.5);  // the curtain opens
    }
    ~ChapterScreenTest() override { engine::Input::Reset(); }

    GameChapterController& screen() { return *GameChapterController::instance(); }
    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    PanelHint& panel() { return *screen().panelHint; }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject().activeSelf(); }
};

TEST_F(ChapterScreenTest, ShowsTheFrontierLevel) {
    EXPECT_EQ(screen().id, 0);
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
    EXPECT_EQ(screen().keyword->text, "sun");
    EXPECT_EQ(screen().showLevel->text, "Level 1");
    EXPECT_EQ(screen().hintImage->sprite, "Hint/sun");
    EXPECT_FALSE(screen().listItem.empty());
}

TEST_F(ChapterScreenTest, TheWinIsRecordedWhenTheSuccessSequenceHasRunItsTime) {
    screen().SetDoneCheck();
    Seconds(screen().timeOfAnim - 0.1);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);
    EXPECT_TRUE(screen().isParticlePlaying);
    EXPECT_TRUE(screen().keyword->text.empty());
    EXPECT_FALSE(screen().result->text.empty());  // the praise
    Seconds(0.2);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 1);
    EXPECT_FALSE(screen().doneCheck);
    Seconds(3);
    EXPECT_EQ(screen().id, 1);
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
}

TEST_F(ChapterScreenTest, AMatchWithTheFingerDownWaitsAtMostTwoSecondsForTheRelease) {
    engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {540, 500});
    Frame(2);
    ASSERT_TRUE(LineCreator::instance()->activeLine);
    screen().SetDoneCheck();
    Seconds(2 + screen().timeOfAnim - 0.2);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);
    Seconds(0.4);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
}

TEST_F(ChapterScreenTest, SpendingTheLastHintSwapsTheHintButtonForTheVideoOne) {
    ASSERT_EQ(profile().hint, 1);
    EXPECT_TRUE(Shown(screen().hint));
    EXPECT_FALSE(Shown(screen().hintByAds));
    screen().Hint();
    EXPECT_EQ(profile().hint, 0);
    EXPECT_FALSE(Shown(screen().hint));
    EXPECT_TRUE(Shown(screen().hintByAds));
    EXPECT_EQ(screen().items->text, "0");
    EXPECT_EQ(screen().statusUser, StatusUser::UI);
    EXPECT_TRUE(panel().IsShown());
}

TEST_F(ChapterScreenTest, CountsAreShownInPlainDigits) {
    profile().AddHint(1233);
    Frame();
    EXPECT_EQ(screen().items->text, "1234");
    EXPECT_EQ(screen().hintNumber->text, "1234");
    EXPECT_TRUE(Shown(screen().hint));
}

TEST_F(ChapterScreenTest, TheHintPanelClosesOnlyAfterItHasAppeared) {
    screen().Hint();
    Frame();
    panel().OnClose();
    Seconds(1);
    EXPECT_TRUE(panel().IsShown());
    EXPECT_TRUE(panel().checkDoneIn);
    EXPECT_EQ(screen().statusUser, StatusUser::UI);
    panel().OnClose();
    EXPECT_EQ(screen().statusUser, StatusUser::Play);
    Seconds(1);
    EXPECT_FALSE(panel().IsShown());
}

TEST_F(ChapterScreenTest, AMatchWhileTheHintPanelIsUpClosesItAndRefusesANewOne) {
    screen().Hint();
    Seconds(1);
    screen().SetDoneCheck();
    Frame();
    Seconds(1);
    EXPECT_FALSE(panel().IsShown());
    panel().OnOpen();
    EXPECT_FALSE(panel().IsShown());
    screen().Hint();  // ignored while the match is pending
    EXPECT_EQ(profile().hint, 0);
}

TEST_F(ChapterScreenTest, ClearingWhileAMatchIsPendingKeepsTheStrokes) {
    engine::Input::QueuePointer(engine::Input::PointerEvent::Down, {400, 500});
    Frame();
    engine::Input::QueuePointer(engine::Input::PointerEvent::Move, {600, 520});
    Frame();
    engine::Input::QueuePointer(engine::Input::PointerEvent::Up, {600, 520});
    Frame();
    auto strokes = [] { return LineCreator::instance()->Lines->transform().childCount(); };
    ASSERT_GT(strokes(), 0);
    screen().SetDoneCheck();
    screen().ClearClickButon();
    Frame();
    EXPECT_GT(strokes(), 0);
}

TEST_F(ChapterScreenTest, HintElementsPlayTheEntranceAfterElevenIdlesThenAfterEveryTen) {
    engine::GameObject* element = engine::GameObject::Create("HintElement");
    element->SetActive(false);
    auto* graphic = element->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "UI/HintPanel/HintPanel";
    auto* rhythm = element->AddComponent<HintAnimation>();
    rhythm->skeletonGraphic = graphic;
    element->SetActive(true);
    graphic->Initialize(false);
    std::string played;
    graphic->animationState()->listeners().onStart.Add(
        [&played](engine::TrackEntry& entry) { played += entry.animation().name == "in" ? 'I' : 'i'; });
    Seconds(0.4 + 1.6 * 11 + 0.4 + 1.6 * 10 + 0.4 + 0.8);
    const std::string expected = "I" + std::string(11, 'i') + "I" + std::string(10, 'i') + "I" + "i";
    EXPECT_EQ(played, expected);
}

}  // namespace
