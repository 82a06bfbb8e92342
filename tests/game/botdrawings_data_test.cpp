/*
 * Checks the stored bot drawings and the online levels against each other: counts, words and order
 * must line up, strokes must be well formed and the drawings of one word must differ. The two
 * lists are tied by position, since drawing i belongs to level i / kDrawingsPerLevel, so
 * reordering the levels without their drawings fails here. StrokeFault holds the stroke format for
 * both drawing lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/platform/Resources.h"
#include "game/chapter/LevelResources.h"
#include "game/online/DataAutodrawResources.h"

namespace {

class BotDrawingsDataTest : public ::testing::Test {
protected:
    // The data root is shared by the whole process, so a root set by another test would otherwise
    // carry over into these.
    void SetUp() override { engine::Resources::SetDataRoot({}); }
};

// Checks one stored stroke: x, y and time lists of equal length, coordinates in 0..255 and
// times that never go back. Returns what is wrong, or nothing.
std::string StrokeFault(const ListStroke& stroke) {
    if (stroke.secondList.size() != 3) return "needs x, y and time lists";
    const auto& x = stroke.secondList[0].thirdList;
    const auto& y = stroke.secondList[1].thirdList;
    const auto& t = stroke.secondList[2].thirdList;
    // Must come before the loop, which uses one index for all three lists. An empty stroke is
    // refused with the same text.
    if (x.empty() || x.size() != y.size() || x.size() != t.size()) return "lists of different lengths";
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] < 0 || x[i] > 255 || y[i] < 0 || y[i] > 255) return "a point outside 0..255";
        // Equal times are allowed: 10, 10, 12 passes while 10, 9 is a fault.
        if (i > 0 && t[i] < t[i - 1]) return "time goes back";
    }
    return {};
}

TEST_F(BotDrawingsDataTest, EveryOnlineLevelHasThirtyDrawingsOfItsWordInLevelOrder) {
    const auto levels = LevelResources::Load();
    const auto drawings = DataAutodrawResources::Load();
    ASSERT_GE(levels->listLevel.size(), 150u);
    // Asserted, not just expected, because the loop below divides a drawing's index to find its
    // level and would run past the levels if there were too many drawings.
    ASSERT_EQ(drawings->listDataAutoDraw.size(), levels->listLevel.size() * DataAutodrawResources::kDrawingsPerLevel);
    for (std::size_t i = 0; i < drawings->listDataAutoDraw.size(); ++i) {
        const AutoDrawResources& drawing = drawings->listDataAutoDraw[i];
        // With thirty drawings a level, 0 to 29 belong to the first level and 30 to 59 to the
        // second.
        const Level& level = levels->listLevel[i / DataAutodrawResources::kDrawingsPerLevel];
        ASSERT_EQ(drawing.word, level.keyword) << "drawing " << i;
        ASSERT_FALSE(drawing.listStrokes.empty()) << "drawing " << i << " of " << drawing.word;
        for (const ListStroke& stroke : drawing.listStrokes) {
            ASSERT_EQ(StrokeFault(stroke), "") << "drawing " << i << " of " << drawing.word;
        }
    }
}

TEST_F(BotDrawingsDataTest, ThirtyDrawingsOfAWordAreThirtyDifferentDrawings) {
    const auto drawings = DataAutodrawResources::Load();
    std::map<std::string, std::set<std::vector<std::int32_t>>> shapes;
    for (const AutoDrawResources& drawing : drawings->listDataAutoDraw) {
        std::vector<std::int32_t> shape;
        for (const ListStroke& stroke : drawing.listStrokes) {
            // Only the x lists make up the shape, so two drawings that differ just in y or in
            // timing count as the same.
            shape.insert(shape.end(), stroke.secondList[0].thirdList.begin(), stroke.secondList[0].thirdList.end());
            // -1 lies outside 0..255 and marks the end of a stroke: strokes {1, 2}, {3} and {1},
            // {2, 3} would otherwise give the same list.
            shape.push_back(-1);
        }
        shapes[drawing.word].insert(shape);
    }
    // The set drops repeats, so fewer than 30 means a copied drawing. This relies on each word
    // belonging to a single level, which the last test checks.
    for (const auto& [word, distinct] : shapes) EXPECT_EQ(distinct.size(), 30u) << word;
}

TEST_F(BotDrawingsDataTest, TheDemonstrationDrawerHasOneCleanDrawingOfEveryOnlineWord) {
    const auto levels = LevelResources::Load();
    const auto drawings = DataAutodrawResources::Load();
    std::set<std::string> onlineWords, demoWords;
    for (const Level& level : levels->listLevel) onlineWords.insert(level.keyword);
    for (const AutoDrawResources& drawing : drawings->listDataAutoDrawUnlockPen) {
        demoWords.insert(drawing.word);
        for (const ListStroke& stroke : drawing.listStrokes) EXPECT_EQ(StrokeFault(stroke), "") << drawing.word;
    }
    // The sets below would hide a word drawn twice; comparing the list's size catches it.
    EXPECT_EQ(drawings->listDataAutoDrawUnlockPen.size(), onlineWords.size());
    EXPECT_EQ(demoWords, onlineWords);
}

TEST_F(BotDrawingsDataTest, OnlineLevelsNameTheirWordTermAndAChapterPicture) {
    const auto levels = LevelResources::Load();
    std::set<std::string> words;
    for (const Level& level : levels->listLevel) {
        EXPECT_TRUE(words.insert(level.keyword).second) << level.keyword << " twice";
        EXPECT_EQ(level.keywordTerms, "LV_" + level.keyword);
        EXPECT_GE(level.originalID, 0);
        EXPECT_LT(level.originalID, 270) << level.keyword;
    }
}

}  // namespace
