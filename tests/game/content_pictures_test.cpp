// The shipped content of chapters 1-3 (Paris, Rome, Cairo): every picture loads through the
// game's loader with a hidden item, a before and an after state and images that resolve; every
// chapter animation carries its ten progress events in order, then "end_slow" and "end_anim".
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/ChapterLevelResources.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/LevelPrefab.h"

namespace {

// Level lists are flat: level i of a chapter sits at chapter * 10 + i, so level 3 of chapter 2 is
// entry 23 and the three chapters fill entries 0 to 29.
constexpr int kChapters = 3;
constexpr int kLevelsPerChapter = 10;

// The level loader's four chapter-animation data sets, by `typeAnimChapter`.
const char* const kDataSets[] = {"Skeletons/Chapters/Type1", "Skeletons/Chapters/Type2",
                                 "Skeletons/Chapters/Type3", "Skeletons/Chapters/Type5"};

// Reads one class per line. A file that cannot be opened gives an empty set rather than an error,
// which is why the caller asserts that the set is not empty.
std::set<std::string> RecognizerClasses() {
    std::set<std::string> classes;
    std::ifstream in(engine::Resources::DataRoot() / "recognizer" / "classes.txt");
    for (std::string line; std::getline(in, line);) classes.insert(line);
    return classes;
}

// Every sprite of an object tree.
void CollectSprites(engine::GameObject& object, std::vector<engine::SpriteRenderer*>& sprites) {
    // The object's own sprite goes in before those of its children, so the first entry belongs to
    // the outermost object that has one. The picture test relies on this when it takes
    // `items.front()`.
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) sprites.push_back(sprite);
    for (engine::Transform* child : object.transform().children()) CollectSprites(child->gameObject(), sprites);
}

class ChapterContentTest : public GameWorldTest {
protected:
    // The empty root selects the game's own data. It has to be set before the levels are loaded,
    // because Load reads from the current root.
    ChapterContentTest() {
        engine::Resources::SetDataRoot({});
        levels_ = ChapterLevelResources::Load();
    }

    // Builds each template and returns its sprites, checking that every image resolves.
    std::vector<engine::SpriteRenderer*> Build(const LevelPrefab::Templates& templates, const std::string& where) {
        // The returned pointers belong to the instantiated objects, which are not destroyed here,
        // so callers can still read them. The checks are EXPECTs because gtest's fatal assertions
        // need a function that returns void.
        std::vector<engine::SpriteRenderer*> sprites;
        for (const auto& recipe : templates) {
            std::vector<engine::SpriteRenderer*> own;
            CollectSprites(*engine::Instantiate(recipe), own);
            EXPECT_FALSE(own.empty()) << where << ": " << recipe->name() << " shows nothing";
            for (auto* sprite : own) {
                EXPECT_FALSE(engine::Resources::ResolveImage(sprite->sprite).empty()) << where << ": " << sprite->sprite;
            }
            sprites.insert(sprites.end(), own.begin(), own.end());
        }
        return sprites;
    }

    // Loaded anew for each test, since gtest builds a fresh fixture every time. It may be null, so
    // the tests that use it assert it first.
    std::shared_ptr<const ChapterLevelResources> levels_;
};

TEST_F(ChapterContentTest, EveryLevelIsARecognizerWordWithItsTermHintAndNoRepeatInItsChapter) {
    ASSERT_TRUE(levels_);
    // More levels than these 30 are allowed; the loops below look only at the first 30.
    ASSERT_GE(levels_->listLevel.size(), static_cast<size_t>(kChapters * kLevelsPerChapter));
    const std::set<std::string> classes = RecognizerClasses();
    ASSERT_FALSE(classes.empty());
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        // The set starts empty for each chapter, so a word may come back in another chapter but
        // not in the same one.
        std::set<std::string> words;
        for (int i = 0; i < kLevelsPerChapter; ++i) {
            const Level& level = levels_->listLevel[chapter * kLevelsPerChapter + i];
            EXPECT_TRUE(classes.count(level.keyword)) << level.keyword;
            EXPECT_EQ(level.keywordTerms, "LV_" + level.keyword);
            EXPECT_TRUE(words.insert(level.keyword).second) << level.keyword << " twice in chapter " << chapter;
            EXPECT_FALSE(engine::Resources::ResolveImage(level.HintPath()).empty()) << level.HintPath();
        }
    }
}

TEST_F(ChapterContentTest, EveryPictureHasAHiddenItemABeforeAndAnAfterStateAndResolvingImages) {
    ASSERT_TRUE(levels_);
    for (int id = 0; id < kChapters * kLevelsPerChapter; ++id) {
        const Level& level = levels_->listLevel[id];
        SCOPED_TRACE(level.PicturePath());
        // The picture is chosen by `originalID`, not by the position in the list; a missing one
        // ends the test here because the lines below dereference it.
        const auto picture = LevelPrefab::Load(level.originalID);
        ASSERT_TRUE(picture);
        const auto items = Build(picture->item, "item");
        ASSERT_FALSE(items.empty());
        EXPECT_FLOAT_EQ(items.front()->color.a, 0) << "the missing object starts transparent";
        EXPECT_FALSE(Build(picture->objBefore, "objBefore").empty());
        const auto after = Build(picture->objAfter, "objAfter");
        EXPECT_FALSE(after.empty());
        bool itemStays = false;
        // Compares image names, not objects: one sprite of the after state with the same image as
        // the first item sprite is enough.
        for (auto* sprite : after) itemStays |= sprite->sprite == items.front()->sprite;
        EXPECT_TRUE(itemStays) << "the after state shows the drawn object (items are hidden at the win)";
        EXPECT_FALSE(Build(picture->listPrefab, "listPrefab").empty());
    }
}

TEST_F(ChapterContentTest, EveryChapterAnimationRevealsTenStretchesThenEndsSlowly) {
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        const auto record = ChapterLevels::Load(chapter);
        ASSERT_TRUE(record) << chapter;
        EXPECT_FALSE(record->ListCity.empty());
        EXPECT_GT(record->percentLastSlowEvent, 0);
        EXPECT_LT(record->percentLastSlowEvent, 1);
        // The record's type is used directly as an index, so it must be 0 to 3.
        const char* dataSet = kDataSets[static_cast<int>(record->typeAnimChapter)];
        const auto loaded = engine::SkeletonDataLoader::FromResource(dataSet);
        ASSERT_TRUE(loaded) << loaded.error;
        ASSERT_TRUE(loaded.data->FindAnimation(record->NameAnim)) << record->NameAnim;
        // Starting below zero lets the first event lie at time 0, while two events at the same
        // time still fail the strict comparison.
        float previous = -1;
        for (int k = 1; k <= kLevelsPerChapter; ++k) {
            // The record holds only the prefix: "c1_" would give "c1_1" up to "c1_10", one event
            // for each level of the chapter.
            const std::string name = record->TypeStringEvent + std::to_string(k);
            const auto time = loaded.data->FindEventTime(record->NameAnim, name);
            ASSERT_TRUE(time) << name;
            EXPECT_GT(*time, previous) << name << " out of order";
            previous = *time;
        }
        const auto endSlow = loaded.data->FindEventTime(record->NameAnim, "end_slow");
        const auto endAnim = loaded.data->FindEventTime(record->NameAnim, "end_anim");
        ASSERT_TRUE(endSlow && endAnim);
        // The slow ending must start strictly after the tenth event, but "end_anim" may fall at
        // the same time as "end_slow".
        EXPECT_GT(*endSlow, previous);
        EXPECT_GE(*endAnim, *endSlow);
    }
    // Loads all four sets, so that one which none of the three chapters uses is checked as well.
    for (const char* dataSet : kDataSets) {
        const auto loaded = engine::SkeletonDataLoader::FromResource(dataSet);
        EXPECT_TRUE(loaded) << dataSet << ": " << loaded.error;
    }
}

TEST_F(ChapterContentTest, ChapterNamesAndTitlesAreTranslatedIntoEveryLanguage) {
    engine::Localization::Reload();
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        const auto record = ChapterLevels::Load(chapter);
        ASSERT_TRUE(record);
        for (std::string_view language : engine::Localization::InterfaceLanguages()) {
            // The names are asked for after the switch, so each round tests the text of one
            // language.
            ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language)) << language;
            EXPECT_FALSE(record->chaptername().empty()) << language << " " << record->chapterNameTerms;
            EXPECT_FALSE(record->chapterCompletedName().empty()) << language << " " << record->chapterNameCompletedTerms;
        }
    }
    // The current language is shared by the whole process; without this line later tests would run
    // in the last language of the loop.
    engine::Localization::SetCurrentLanguage("English");
}

}  // namespace
