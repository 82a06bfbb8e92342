/*
 * Exercises the chapter and level records and the code that acts on them, from building resource
 * paths to picking a keyword's term and a skeleton's animation. Tests that need data write JSON
 * into a ContentTestFolder first and load it through the ordinary loaders afterwards. Where a log
 * line is expected, the recent lines are drained before the call, so that what is read after it
 * belongs to that call. The win test also works on PlayerPrefs, which outlives a single case and
 * therefore has to be cleared between cases.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content_test_folder.h"
#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/chapter/ChapterLevelResources.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/SetAnimInLevel.h"
#include "game/chapter/TypeAnimChapter.h"
#include "game/core/SectionSettings.h"

namespace {

using LevelRecordTest = GameWorldTest;

// Picture files are numbered one above the index, so originalID 0 gives LevelPrefab1 and 41 gives
// LevelPrefab42, while chapter files use the index unchanged.
TEST(LevelPathsTest, PictureNumbersStartAtOneAndChaptersAtZero) {
    Level level;
    level.originalID = 0;
    level.hintName = "apple";
    EXPECT_EQ(level.PicturePath(), "LevelPrefab/LevelPrefab1");
    EXPECT_EQ(LevelPrefab::ResourcePath(41), "LevelPrefab/LevelPrefab42");
    // The largest 32-bit index: adding one in an int would overflow, so the sum has to be formed
    // in a wider type to give 2147483648.
    EXPECT_EQ(LevelPrefab::ResourcePath(2147483647), "LevelPrefab/LevelPrefab2147483648");
    EXPECT_EQ(ChapterLevels::ResourcePath(0), "LevelResources/ChapterLevels/ChapterLevel0");
    EXPECT_EQ(ChapterLevels::ResourcePath(12), "LevelResources/ChapterLevels/ChapterLevel12");
    EXPECT_EQ(level.HintPath(), "Hint/apple");
}

// Win stores the id only when it exceeds the stored value, and a missing value reads as 0. Winning
// level 3 with 7 stored keeps 7, and level 8 raises it to 8. Level 0 with nothing stored writes
// nothing, so the key stays absent.
TEST_F(LevelRecordTest, WinRaisesTheStoredLastWonLevelButNeverLowersIt) {
    struct Case {
        int id;
        int stored;  // -1: nothing stored
        int expected;
        bool expectStored;
    };
    const Case cases[] = {{3, 7, 7, true}, {8, 7, 8, true}, {0, -1, 0, false}, {5, 5, 5, true}};
    for (const Case& c : cases) {
        // Without this, the case that expects no key would still find the 8 left by the case
        // before it.
        engine::PlayerPrefs::DeleteKey(SectionSettings::LastWinLevelKey);
        // With an argument LastWinLevel stores, without one it reads. The -1 case skips the store,
        // so the later read tests the fallback.
        if (c.stored >= 0) SectionSettings::LastWinLevel(c.stored);
        Level level;
        level.id = c.id;
        level.progressing = true;
        level.Win();
        EXPECT_TRUE(level.passed);
        EXPECT_FALSE(level.progressing);
        EXPECT_EQ(SectionSettings::LastWinLevel(), c.expected) << "level " << c.id;
        EXPECT_EQ(engine::PlayerPrefs::HasKey(SectionSettings::LastWinLevelKey), c.expectStored) << "level " << c.id;
    }
}

// The numbers are mapped, not cast: 3 gives Type5 rather than Type4, and anything outside 1 to 3,
// negative values included, falls back to Type1.
TEST(TypeAnimChapterTest, ValuesOutsideOneToThreePlayTheFirstSet) {
    EXPECT_EQ(SelectTypeAnimChapter(0), TypeAnimChapter::Type1);
    EXPECT_EQ(SelectTypeAnimChapter(1), TypeAnimChapter::Type2);
    EXPECT_EQ(SelectTypeAnimChapter(2), TypeAnimChapter::Type3);
    EXPECT_EQ(SelectTypeAnimChapter(3), TypeAnimChapter::Type5);
    EXPECT_EQ(SelectTypeAnimChapter(7), TypeAnimChapter::Type1);
    EXPECT_EQ(SelectTypeAnimChapter(-1), TypeAnimChapter::Type1);
}

TEST(ChapterLevelsTest, ReadsEveryFieldAndTranslatesItsNames) {
    ContentTestFolder folder;
    folder.Write("Localization/T.json", R"({"terms": {
        "CH1": {"English": "Breakfast", "Japanese": "朝ごはん"},
        "CH1_DONE": {"English": "Good morning!", "Japanese": "おはよう！"}}})");
    folder.Write("LevelResources/ChapterLevels/ChapterLevel0.json", R"({
        "id": 0, "chapterNameTerms": "CH1", "chapterNameCompletedTerms": "CH1_DONE", "typeAnimChapter": 3,
        "NameAnim": "chapter1", "TypeStringEvent": "c1_", "Country": "Japan", "ListCity": ["Kyoto", "Osaka"],
        "FrameEarth": 4, "potisionCountryX": 12.5, "potisionCountryY": -3, "percentLastSlowEvent": 0.25,
        "stringSoundAnim": "song_1"})");
    folder.UseLocalisation();
    // Japanese makes the expected names differ from both the term keys and the English text, so a
    // getter that returned "CH1" or ignored the language would fail.
    engine::Localization::SetCurrentLanguage("Japanese");
    const auto chapter = ChapterLevels::Load(0);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->typeAnimChapter, TypeAnimChapter::Type5);
    EXPECT_EQ(chapter->ListCity, (std::vector<std::string>{"Kyoto", "Osaka"}));
    EXPECT_EQ(chapter->FrameEarth, 4);
    EXPECT_FLOAT_EQ(chapter->potisionCountryX, 12.5f);
    EXPECT_FLOAT_EQ(chapter->percentLastSlowEvent, 0.25f);
    EXPECT_EQ(chapter->stringSoundAnim, "song_1");
    EXPECT_EQ(chapter->chaptername(), "朝ごはん");
    EXPECT_EQ(chapter->chapterCompletedName(), "おはよう！");
    // Only ChapterLevel0.json was written, and a chapter without a record loads as null.
    EXPECT_FALSE(ChapterLevels::Load(1));
}

// Found by fuzzing the data files: a number beyond 32 bits was cast to a level, picture or frame
// number (undefined), and a chapter record that is no object was refused without a word. A
// number beyond a float's range, which put a chapter at infinity on the map, goes the same way:
// each refuses the record, naming it in the log. Whole numbers written as 2.0 still read.
TEST(LevelRecordsTest, NumbersBeyondThirtyTwoBitsAndRecordsThatAreNoObjectAreRefusedWithAReason) {
    // Both paths are kept without the extension: ".json" is added when the file is written, and
    // the bare path is what the log line must contain.
    const std::string list = "LevelResources/ChapterLevelResources";
    const std::string chapter = ChapterLevels::ResourcePath(0);
    // The limits are tested closely: 4294967296 is 2 to the 32nd, -2147483649 is one below the
    // smallest int, and 1e39 is above the largest float of about 3.4e38. The records that must be
    // read hold 2147483647, -2147483648 and -3.4e38, which still fit.
    const struct {
        std::string path;
        const char* text;
        const char* logged;  // nullptr: the record is read
    } cases[] = {
        {list, R"({"listLevel": [{"keyword": "sun"}, {"id": 1e100, "keyword": "moon"}]})", "id must be"},
        {list, R"({"listLevel": [{"originalID": 4294967296}]})", "originalID must be"},
        {list, R"({"listLevel": [{"limitKeyword": -2147483649}]})", "limitKeyword must be"},
        {list, R"({"listLevel": [{"id": 2.0, "originalID": 2147483647, "limitKeyword": -2147483648}]})", nullptr},
        {chapter, R"({"FrameEarth": 1e300})", "FrameEarth must be"},
        {chapter, R"({"typeAnimChapter": 18446744073709551615})", "typeAnimChapter must be"},
        {chapter, R"({"potisionCountryX": 1e39})", "potisionCountryX must be"},
        {chapter, R"({"FrameEarth": 19.0, "potisionCountryY": -3.4e38, "percentLastSlowEvent": 0.7})", nullptr},
        {chapter, "[1, 2]", "must be an object"},
        {chapter, "4", "must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ContentTestFolder folder;
        folder.Write(c.path + ".json", c.text);
        engine::Log::TakeRecentLines();
        // The two loaders refuse differently. The level list still returns an object, with
        // listLevel empty, while a chapter gives null. In the first case the sound "sun" entry
        // goes too, so one faulty entry empties the whole list.
        const bool read = c.path == list ? !ChapterLevelResources::Load()->listLevel.empty()
                                         : ChapterLevels::Load(0) != nullptr;
        EXPECT_EQ(read, c.logged == nullptr);
        bool named = false;
        for (const auto& line : engine::Log::TakeRecentLines()) {
            // Path and reason must stand in the same line. Testing c.logged first keeps the null
            // pointer of the readable records out of find, so named stays false for them.
            named |= c.logged && line.text.find(c.path) != std::string::npos &&
                     line.text.find(c.logged) != std::string::npos;
        }
        EXPECT_EQ(named, c.logged != nullptr);
    }
}

// Only terms starting with LV_ count, so UI_Apple is passed over although it comes first and
// contains the keyword. Both LV_Apple and LV_pineapple contain "apple"; the earlier one is taken.
TEST(LevelApplyKeyTest, TakesTheFirstWordTermContainingTheKeywordIgnoringCase) {
    ContentTestFolder folder;
    folder.Write("Localization/T.json", R"({"terms": {
        "UI_Apple": {"English": "not a word term"},
        "LV_The Eiffel Tower": {"English": "Eiffel Tower"},
        "LV_Apple": {"English": "apple"},
        "LV_pineapple": {"English": "pineapple"}}})");
    folder.UseLocalisation();
    Level apple;
    apple.keyword = "apple";
    apple.ApplyKey();
    EXPECT_EQ(apple.keywordTerms, "LV_Apple");
    Level tower;
    tower.keyword = "the eiffel tower";
    tower.ApplyKey();
    EXPECT_EQ(tower.keywordTerms, "LV_The Eiffel Tower");
    // A term that is already set is left alone, even though the keyword would have found LV_Apple.
    Level kept;
    kept.keyword = "apple";
    kept.keywordTerms = "LV_mine";
    kept.ApplyKey();
    EXPECT_EQ(kept.keywordTerms, "LV_mine");
    Level unknown;
    unknown.id = 17;
    unknown.keyword = "cat";
    // Drained so that the "17 null" found below, the level's id followed by "null", can only come
    // from this ApplyKey call.
    engine::Log::TakeRecentLines();
    unknown.ApplyKey();
    EXPECT_TRUE(unknown.keywordTerms.empty());
    bool logged = false;
    for (const auto& line : engine::Log::TakeRecentLines()) logged |= line.text == "17 null";
    EXPECT_TRUE(logged);
}

// Builds the least skeleton an animation test needs: one root bone and one-second animations
// without any keys. The animations keep the order of the names, which the tests rely on where a
// later match has to win.
std::shared_ptr<const engine::SkeletonData> DataSetWithAnimations(std::initializer_list<const char*> names) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->bones.push_back(engine::BoneData{"root"});
    for (const char* name : names) {
        engine::Animation animation;
        animation.name = name;
        animation.duration = 1;
        data->animations.push_back(animation);
    }
    return data;
}

class SetAnimInLevelTest : public GameWorldTest {
protected:
    // Each graphic receives a data set of its own, so two graphics in one test can offer different
    // animations.
    engine::SkeletonGraphic* MakeGraphic(std::initializer_list<const char*> names) {
        auto* object = engine::GameObject::Create("animated");
        auto* graphic = object->AddComponent<engine::SkeletonGraphic>();
        graphic->SetSkeletonData(DataSetWithAnimations(names));
        return graphic;
    }
};

// "  cat_ " is trimmed to "cat_", which matches cat_sleep and cat_wake. The search does not stop
// at the first hit, so cat_wake, the later one, is kept, set as the starting animation and already
// playing on track 0.
TEST_F(SetAnimInLevelTest, TrimsTheKeyAndTheLaterMatchWins) {
    auto* graphic = MakeGraphic({"idle", "cat_sleep", "dog_run", "cat_wake"});
    // The setter sits on the graphic's own object and currentAnim is left unset, so it works on
    // that graphic.
    auto* setter = graphic->gameObject().AddComponent<SetAnimInLevel>();
    setter->StringKeyAnim = "  cat_ ";
    setter->SetStringName();
    EXPECT_EQ(setter->CurrentNameAmin, "cat_wake");
    EXPECT_EQ(graphic->startingAnimation, "cat_wake");
    ASSERT_TRUE(graphic->animationState()->GetCurrent(0));
    EXPECT_EQ(graphic->animationState()->GetCurrent(0)->animation().name, "cat_wake");
}

TEST_F(SetAnimInLevelTest, ChangesNothingWithoutAMatchAndFollowsCurrentAnimWhenSet) {
    auto* graphic = MakeGraphic({"idle", "jump"});
    graphic->startingAnimation = "idle";
    auto* other = MakeGraphic({"wave_left", "wave_right"});
    auto* setter = graphic->gameObject().AddComponent<SetAnimInLevel>();
    setter->StringKeyAnim = "swim";
    // No animation contains "swim", so neither the setter's name nor the graphic's starting
    // animation may change.
    setter->SetStringName();
    EXPECT_TRUE(setter->CurrentNameAmin.empty());
    EXPECT_EQ(graphic->startingAnimation, "idle");
    setter->StringKeyAnim = "wave";
    // Once currentAnim is set, the names are searched and applied there: "wave" ends on wave_right
    // in the other graphic, and the setter's own object keeps "idle".
    setter->currentAnim = other;
    setter->SetStringName();
    EXPECT_EQ(setter->CurrentNameAmin, "wave_right");
    EXPECT_EQ(other->startingAnimation, "wave_right");
    EXPECT_EQ(graphic->startingAnimation, "idle");
}

}  // namespace
