/*
 * Checks how Online mode picks its words, shows one of them and changes its picture. Each test
 * gets a LevelManager from List(), which fills levelOfTimesPlay out of the full level list and
 * shows its first word. The word on show follows the static LevelManager::id, so a test that wants
 * another one sets the id and loads again.
 */
#include <gtest/gtest.h>

#include <set>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/LevelResources.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameState.h"
#include "game/drawing/RecognitionTarget.h"
#include "game/online/LevelManager.h"

namespace {

// Online mode's word list on its own, with the game's Online level list.
class WordListTest : public GameWorldTest {
protected:
    LevelManager& List(int words) {
        engine::GameObject* object = engine::GameObject::Create("LevelManager");
        // The object stays inactive until lvOfTimesPlay is set, so the component starts with the
        // asked word count. The frame after activation gives it time to build its list.
        object->SetActive(false);
        auto* list = object->AddComponent<LevelManager>();
        list->lvOfTimesPlay = words;
        object->SetActive(true);
        Frame();
        return *list;
    }
    static std::vector<Level> OnlineLevels() { return LevelResources::Load()->listLevel; }
};

TEST_F(WordListTest, AGameHoldsDistinctWordsOfTheOnlineList) {
    engine::Random::Seed(11);
    LevelManager& list = List(30);
    ASSERT_EQ(list.levelOfTimesPlay.size(), 30u);
    std::set<int> ids;
    for (const Level& level : list.levelOfTimesPlay) {
        ids.insert(level.id);
        // A level's id doubles as its place in listLevel. The set of ids would end up smaller than
        // 30 if a word were repeated.
        EXPECT_EQ(list.listLevel[static_cast<size_t>(level.id)].keyword, level.keyword);
    }
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_EQ(LevelManager::id, 0);
    EXPECT_EQ(list.keyword, list.levelOfTimesPlay.front().keyword);
    EXPECT_FALSE(list.keywordLocalize.empty());
    EXPECT_EQ(list.levelSprite, "Hint/" + list.levelOfTimesPlay.front().hintName);
    EXPECT_FALSE(list.listItem.empty());
    // The answer check reads this word for Online mode.
    auto* target = ComponentSlot<RecognitionTarget, int(GameState::OnlineMode)>::Get();
    ASSERT_EQ(target, &list);
    EXPECT_EQ(target->TargetKeyword(), list.keyword);
}

TEST_F(WordListTest, AListAsLongAsTheLevelsHoldsEveryLevelOnce) {
    const size_t levels = OnlineLevels().size();
    LevelManager& list = List(static_cast<int>(levels));
    std::set<int> ids;
    for (const Level& level : list.levelOfTimesPlay) ids.insert(level.id);
    EXPECT_EQ(ids.size(), levels);
    // More words than levels: every level once, and no more.
    list.lvOfTimesPlay = static_cast<int>(levels) + 5;
    // The list already exists, so it is built again by hand with the larger count.
    list.BuildWordList(OnlineLevels());
    EXPECT_EQ(list.levelOfTimesPlay.size(), levels);
}

TEST_F(WordListTest, AnIdOutsideTheListShowsTheNearestWord) {
    LevelManager& list = List(5);
    struct Case {
        int id, shown;
    };
    // Five words have places 0 to 4, so -3 is raised to 0, while 9 and 1000 come down to 4. The
    // static id itself is corrected, not just the word shown.
    for (const Case c : {Case{-3, 0}, Case{2, 2}, Case{4, 4}, Case{9, 4}, Case{1000, 4}}) {
        SCOPED_TRACE(c.id);
        LevelManager::id = c.id;
        list.CleanLevel();
        list.OnLoadLevel();
        EXPECT_EQ(LevelManager::id, c.shown);
        EXPECT_EQ(list.keyword, list.levelOfTimesPlay[static_cast<size_t>(c.shown)].keyword);
    }
}

TEST_F(WordListTest, AnEmptyListShowsNoWordAndDoesNotFail) {
    LevelManager& list = List(5);
    // The first word's objects are cleared before the list is emptied, so an empty listItem at the
    // end shows that loading added nothing.
    list.CleanLevel();
    list.BuildWordList({});
    LevelManager::id = 3;
    list.OnLoadLevel();
    EXPECT_EQ(list.WordAt(0), nullptr);
    EXPECT_TRUE(list.listItem.empty());
}

TEST_F(WordListTest, ThePictureChangesToItsAfterStateOnceTheWordIsDrawn) {
    LevelManager& list = List(30);
    ASSERT_FALSE(list.listObjBefore.empty());
    // Short fades, so that both are over within the 30 frames played next.
    list.fadeObjBefore = list.fadeObjAfter = 0.2f;
    list.ChangAnim();
    Frame(30);
    for (const auto& item : list.listItem) EXPECT_FALSE(item->activeSelf());
    // Objects with neither a sprite nor a skeleton have no picture of their own to swap, so the
    // checks below skip them.
    auto drawn = [](const engine::GameObject& object) {
        return object.GetComponent<engine::SpriteRenderer>() || object.GetComponent<engine::SkeletonGraphic>();
    };
    for (const auto& before : list.listObjBefore) {
        if (drawn(*before)) {
            EXPECT_FALSE(before->activeSelf());
        }
    }
    for (const auto& after : list.listObjAfter) {
        if (drawn(*after)) {
            EXPECT_TRUE(after->activeSelf());
        }
    }
}

}  // namespace
