#include <gtest/gtest.h>

#include <set>

#include "drawing_test_board.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/drawing/CommentText.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/drawing/SuccessComment.h"

namespace {

using DrawingCommentTest = DrawingBoardTest;

TEST(DrawingCommentTextTest, EveryPlaceholderTakesTheName) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"I see [...]!", "a cat", "I see a cat!"},
        {"[...] or [...]?", "a cat", "a cat or a cat?"},
        {"No placeholder", "a cat", "No placeholder"},
        {"[...]", "[...]", "[...]"},
        {"[..] [...", "x", "[..] [..."},
    };
    for (const auto& [text, name, filled] : cases) EXPECT_EQ(CommentText::Fill(text, name), filled) << text;
}

TEST_F(DrawingCommentTest, TheSeenCommentPicksEachOfTheFiveTerms) {
    std::ofstream(engine::Resources::DataRoot() / "Localization" / "Five.json") << R"({"terms":{
        "T1": {"English": "one [...]"}, "T2": {"English": "two [...]"}, "T3": {"English": "three [...]"},
        "T4": {"English": "four [...]"}, "T5": {"English": "five [...]"}}})";
    engine::Localization::Reload();
    engine::Localization::SetCurrentLanguage("English");
    OpenScene(GameState::ChapterMode, true);
    LineCreator* creator = BuildBoard();
    creator->ohNoTerms1 = "T1", creator->ohNoTerms2 = "T2", creator->ohNoTerms3 = "T3";
    creator->ohNoTerms4 = "T4", creator->ohNoTerms5 = "T5";
    engine::Random::Seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(creator->GetOhNoISeeTranslation("a cat"));
    EXPECT_EQ(seen,
              (std::set<std::string>{"one a cat", "two a cat", "three a cat", "four a cat", "five a cat"}));
}

TEST_F(DrawingCommentTest, TheSuccessCommentComesOncePerWord) {
    bool hasChangePerfectTerms = false;
    const auto perfect = [&] {
        return SuccessComment::GetPerfectTerms(hasChangePerfectTerms, "WORD_CAT", "DRAW_OHNO_1",
                                               "DRAW_OHNO_2", "DRAW_OHNO_3", "DRAW_OHNO_4", "DRAW_OHNO_5");
    };
    EXPECT_EQ(perfect(), "I see a cat");
    EXPECT_TRUE(hasChangePerfectTerms);
    EXPECT_EQ(perfect(), "");
    hasChangePerfectTerms = false;  // the next word
    EXPECT_EQ(perfect(), "I see a cat");
}

TEST_F(DrawingCommentTest, FindTermsNamesTheFirstEntryOfTheKeywordOrLogs) {
    auto table =
        std::make_shared<LanguageLevelResources>(LanguageLevelResources::FromJson(nlohmann::json::parse(R"({
        "levelResources": "LevelResources/LevelResources",
        "listLanguageLevels": [{"terms": "WORD_CAT", "keyword": "cat"}, {"terms": "WORD_CAT_2", "keyword": "cat"},
                               {"terms": "WORD_MOUSE", "keyword": "computer mouse"}]})")));
    auto* manager =
        engine::GameObject::Create("LanguageLevelManager")->AddComponent<LanguageLevelManager>(table);
    EXPECT_EQ(LanguageLevelManager::instance(), manager);
    engine::Log::TakeRecentLines();
    const std::pair<const char*, const char*> cases[] = {
        {"cat", "WORD_CAT"}, {"computer mouse", "WORD_MOUSE"}, {"Cat", ""}, {"mouse", ""}, {"", ""}};
    for (const auto& [keyword, terms] : cases) EXPECT_EQ(manager->FindTerms(keyword), terms) << keyword;
    const auto lines = engine::Log::TakeRecentLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].text.find("Error : No think level language with keyword Cat"), std::string::npos);
}

TEST(DrawingLanguageLevelDataTest, TheShippedTableNamesEveryRecognizerClass) {
    engine::World world;
    auto* manager = engine::GameObject::Create("LanguageLevelManager")->AddComponent<LanguageLevelManager>();
    ASSERT_TRUE(manager->resources);
    EXPECT_EQ(manager->FindTerms("airplane"), "LV_airplane");
    std::ifstream classes(engine::Resources::DataRoot() / "recognizer" / "classes.txt");
    int named = 0;
    for (std::string name; std::getline(classes, name);) {
        if (name.empty()) continue;
        const std::string word = name == "mouse" ? "computer mouse" : name;  // as the board renames it
        EXPECT_FALSE(manager->FindTerms(word).empty()) << word;
        ++named;
    }
    EXPECT_GT(named, 300);
}

TEST(DrawingRecognitionTargetTest, TheFirstLevelOfTheKeywordNamesIt) {
    std::vector<Level> levels(3);
    levels[0].keyword = "cat", levels[0].keywordTerms = "LV_CAT";
    levels[1].keyword = "computer mouse", levels[1].keywordTerms = "LV_MOUSE";
    levels[2].keyword = "cat", levels[2].keywordTerms = "LV_CAT_AGAIN";
    EXPECT_EQ(RecognitionTarget::FindKeywordTerms(levels, "cat"), "LV_CAT");
    EXPECT_EQ(RecognitionTarget::FindKeywordTerms(levels, "computer mouse"), "LV_MOUSE");
    EXPECT_EQ(RecognitionTarget::FindKeywordTerms(levels, "mouse"), std::nullopt);
    EXPECT_EQ(RecognitionTarget::FindKeywordTerms({}, "cat"), std::nullopt);
}

}  // namespace
