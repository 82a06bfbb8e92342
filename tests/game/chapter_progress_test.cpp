/*
 * Checks how stored chapter progress changes when Chapter mode is entered, a level is won or the
 * game restarts. A test writes preferences with Store, calls Enter to build a loader and a level
 * manager on a made-up level list, then compares the manager's answers with the stored values. The
 * preferences are the state shared by both sides, so Store has to come before Enter, which reads
 * and corrects them. The tables that run several cases in one test wipe the preferences and
 * restart the world before each case, so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/LoadLevel.h"
#include "game/core/SectionSettings.h"

namespace {

// An empty field means the key is never written, which is different from storing 0. In a list such
// as {12, 11, 269} the current level stays empty.
struct StoredProgress {
    std::optional<int> frontier, lastWon, count, current;
};

class ChapterProgressTest : public GameWorldTest {
protected:
    void Store(const StoredProgress& p) {
        if (p.frontier) engine::PlayerPrefs::SetInt(SectionSettings::LastProcessingLevelKey, *p.frontier);
        if (p.lastWon) engine::PlayerPrefs::SetInt(SectionSettings::LastWinLevelKey, *p.lastWon);
        if (p.count) engine::PlayerPrefs::SetInt(SectionSettings::LevelsCountKey, *p.count);
        if (p.current) engine::PlayerPrefs::SetInt(SectionSettings::CurrentLevelKey, *p.current);
    }

    // Enters Chapter mode with a list of that many levels, as the chapter screen does.
    LevelMode::LevelManager& Enter(int levelCount) {
        // The holder stays inactive until all three resource objects are assigned, so the loader
        // is activated only with its lists in place. The manager is created last, when the loader
        // is ready to be asked for levels.
        engine::GameObject* holder = engine::GameObject::Create("LoadLevel");
        holder->SetActive(false);
        auto* loader = holder->AddComponent<LoadLevel>();
        auto levels = std::make_shared<ChapterLevelResources>();
        for (int i = 0; i < levelCount; ++i) {
            Level level;
            level.keyword = "word" + std::to_string(i);
            levels->listLevel.push_back(level);
        }
        loader->chapterLevelResources = levels;
        loader->animChapterLevelResources = std::make_shared<AnimationChapterLevelResources>();
        loader->levelResources = std::make_shared<LevelResources>();
        holder->SetActive(true);
        return *engine::GameObject::Create("LevelManager")->AddComponent<LevelMode::LevelManager>();
    }

    // Passed is tested first, so a level that is both passed and in progress counts as 'P'. The
    // final level relies on this once it is won, because the frontier has nowhere further to go.
    static char StateOf(const Level& level) { return level.passed ? 'P' : level.progressing ? 'O' : 'L'; }
};

// The stored count is the highest level id and not the number of levels: a list of 270 gives 269.
// The expected frontier is also the expected current level, since entering puts the player there.
struct EntryCase {
    const char* name;
    StoredProgress stored;
    int levelCount;
    int frontier, lastWon, count;
    // Level id and expected state: P passed, O open, L locked.
    std::vector<std::pair<int, char>> states;
};

// The frontier is cut to the last id, so 300 in a list of 270 becomes 269. It moves up by itself
// only if the old last level was already won: with 269 won and 280 levels it becomes 270, while a
// frontier of 100 with 99 won stays at 100.
TEST_F(ChapterProgressTest, EnteringReadsClampsAndGrowsTheStoredProgress) {
    const EntryCase cases[] = {
        {"first start", {}, 270, 0, 0, 269, {{0, 'O'}, {1, 'L'}, {269, 'L'}}},
        {"mid way", {12, 11, 269}, 270, 12, 11, 269, {{0, 'P'}, {11, 'P'}, {12, 'O'}, {13, 'L'}}},
        {"every level won, list grows", {269, 269, 269}, 280, 270, 269, 279, {{269, 'P'}, {270, 'O'}, {271, 'L'}}},
        {"frontier beyond the list", {300, 300, 269}, 270, 269, 269, 269, {{268, 'P'}, {269, 'P'}}},
        {"final level won", {269, 269, 269}, 270, 269, 269, 269, {{269, 'P'}}},
        {"list grows before the last level is won", {100, 99, 269}, 280, 100, 99, 279, {{100, 'O'}, {270, 'L'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        Restart();
        Store(c.stored);
        auto& manager = Enter(c.levelCount);
        EXPECT_EQ(SectionSettings::LastProcessingLevel(), c.frontier);
        EXPECT_EQ(SectionSettings::LastWinLevel(), c.lastWon);
        // The default of -1 can't be an expected count, so a key that was never written fails
        // here.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(SectionSettings::LevelsCountKey, -1), c.count);
        EXPECT_EQ(SectionSettings::CurrentLevel(), c.frontier);
        ASSERT_NE(manager.GetCurrentLevel(), nullptr);
        EXPECT_EQ(manager.GetCurrentLevel()->id, c.frontier);
        for (const auto& [id, state] : c.states) EXPECT_EQ(StateOf(manager.levels[id]), state) << "level " << id;
    }
}

// A level list that could not be read (empty) leaves the stored progress as it was, instead of
// clamping it to -1, and says so in the log.
TEST_F(ChapterProgressTest, AnEmptyLevelListLeavesTheStoredProgressAlone) {
    // The last case stores nothing at all, so it checks that entering with an empty list doesn't
    // create keys either.
    const StoredProgress cases[] = {{12, 11, 269, 5}, {0, 0, 0, 0}, {}};
    for (const auto& stored : cases) {
        engine::PlayerPrefs::DeleteAll();
        Restart();
        Store(stored);
        // Takes the lines logged so far, so that a message from an earlier case is not what
        // satisfies the search at the end of this one.
        engine::Log::TakeRecentLines();
        auto& manager = Enter(0);
        const auto kept = [](const char* key, std::optional<int> value) {
            // Presence is compared before the value, because a read with a default can't tell a
            // missing key from a stored one. The default of -7 matches none of the stored values.
            EXPECT_EQ(engine::PlayerPrefs::HasKey(key), value.has_value()) << key;
            if (value) EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -7), *value) << key;
        };
        kept(SectionSettings::LastProcessingLevelKey, stored.frontier);
        kept(SectionSettings::LastWinLevelKey, stored.lastWon);
        kept(SectionSettings::LevelsCountKey, stored.count);
        kept(SectionSettings::CurrentLevelKey, stored.current);
        EXPECT_EQ(manager.GetCurrentLevel(), nullptr);
        bool logged = false;
        for (const auto& line : engine::Log::TakeRecentLines()) logged |= line.text.find("No chapter level") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

// The stored current level is the one played. When it is empty, the frontier is played, because
// entering selects it.
struct WinCase {
    const char* name;
    StoredProgress stored;
    int frontier, lastWon, current;
};

// Only a win at the frontier moves the frontier and the last win. Replaying level 3 with the
// frontier at 12 leaves 12 and 11 alone and just moves the current level to 4. Winning 269, the
// last id, raises the last win but keeps the other two at 269.
TEST_F(ChapterProgressTest, WinningMovesTheStoredProgress) {
    const WinCase cases[] = {
        {"frontier won", {12, 11, 269}, 13, 12, 13},
        {"old level replayed", {12, 11, 269, 3}, 12, 11, 4},
        {"final level won", {269, 268, 269}, 269, 269, 269},
        {"first level won", {}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        Restart();
        Store({c.stored.frontier, c.stored.lastWon, c.stored.count});
        auto& manager = Enter(270);
        // This has to follow Enter, which resets the current level to the frontier and would
        // overwrite a value stored earlier.
        if (c.stored.current) SectionSettings::CurrentLevel(*c.stored.current);
        manager.WinCurrentLevel();
        EXPECT_EQ(SectionSettings::LastProcessingLevel(), c.frontier);
        EXPECT_EQ(SectionSettings::LastWinLevel(), c.lastWon);
        EXPECT_EQ(SectionSettings::CurrentLevel(), c.current);
        EXPECT_EQ(manager.GetCurrentLevel()->id, c.current);
    }
}

TEST_F(ChapterProgressTest, TheFinalLevelShowsPassedAfterAReload) {
    Store({269, 268, 269});
    Enter(270).WinCurrentLevel();
    Restart();
    auto& again = Enter(270);
    EXPECT_TRUE(again.levels[269].passed);
    EXPECT_TRUE(again.PassedLastLevel());
    EXPECT_TRUE(again.IsPlayLastLevel());
}

// The index counts within a chapter of ten levels, so chapter 1 (levels 10 to 19) gives 9 when
// complete. A result of 0 is ambiguous: level 20 alone passed and no level passed both give it, so
// callers need another check to tell them apart.
TEST_F(ChapterProgressTest, LastPassedIndexIsZeroForOnePassedAndForNonePassed) {
    Store({21, 20, 269});
    auto& manager = Enter(270);
    EXPECT_EQ(manager.GetLastPassedLevelIndex(1), 9);
    EXPECT_EQ(manager.GetLastPassedLevelIndex(2), 0);  // level 20 passed
    EXPECT_EQ(manager.GetLastPassedLevelIndex(3), 0);  // nothing passed
    EXPECT_TRUE(manager.IsChapterHasPassed(1));
    EXPECT_FALSE(manager.IsChapterHasPassed(2));
    EXPECT_EQ(manager.LevelsWithChapter(2).front().id, 20);
    EXPECT_EQ(manager.LevelsWithChapter(2).size(), 10u);
    EXPECT_EQ(manager.GetCurrentProcessingChapterIndex(), 2);
}

TEST_F(ChapterProgressTest, ChoosingALevelMakesItCurrentAndTheTargetWord) {
    Store({12, 11, 269});
    auto& manager = Enter(270);
    SectionSettings::CurrentLevel(5);
    EXPECT_EQ(manager.GetCurrentLevel()->id, 5);
    EXPECT_EQ(manager.TargetKeyword(), "word5");
    // The answer follows the chosen level: 4 comes just before 5, although the stored last win is
    // 11.
    EXPECT_EQ(manager.GetLastestPassedLevel()->id, 4);
}

}  // namespace
