/*
 * Checks how the sentence that answers a drawing is made. A keyword is looked up in the level
 * table for its term, the term gives a name with its article, and that name fills the placeholder
 * of a comment template. Some tests use small tables of their own, others the shipped texts in
 * several languages. The current language and the loaded tables outlast a single test, so tests
 * set what they need before looking up a text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "drawing_test_board.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/drawing/CommentText.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/drawing/SuccessComment.h"

namespace {

using DrawingCommentTest = DrawingBoardTest;

// In the fourth case the name is itself the placeholder: Fill must go on after the inserted text,
// or it would find the same mark again and again. The last case has no complete placeholder and
// comes back unchanged.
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
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // Reload reads it.
    std::ofstream(engine::Resources::DataRoot() / "Localization" / "Five.json") << R"({"terms":{
        "T1": {"English": "one [...]"}, "T2": {"English": "two [...]"}, "T3": {"English": "three [...]"},
        "T4": {"English": "four [...]"}, "T5": {"English": "five [...]"}}})";
    engine::Localization::Reload();
    engine::Localization::SetCurrentLanguage("English");
    OpenScene(GameState::ChapterMode, true);
    LineCreator* creator = BuildBoard();
    creator->ohNoTerms1 = "T1", creator->ohNoTerms2 = "T2", creator->ohNoTerms3 = "T3";
    creator->ohNoTerms4 = "T4", creator->ohNoTerms5 = "T5";
    // The fixed seed makes the picks repeatable. With five equally likely terms, the chance that
    // 200 picks miss a given one is 0.8 to the power 200, practically zero.
    engine::Random::Seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(creator->GetOhNoISeeTranslation("a cat"));
    EXPECT_EQ(seen,
              (std::set<std::string>{"one a cat", "two a cat", "three a cat", "four a cat", "five a cat"}));
}

TEST_F(DrawingCommentTest, TheSuccessCommentComesOncePerWord) {
    // The caller owns this flag and passes it by reference: the first call sets it, a call that
    // finds it set returns an empty text, and clearing it allows the next sentence.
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

// The whole keyword is compared, including its case, so "Cat" and "mouse" find nothing. Two
// entries share the keyword "cat" and the earlier one wins: WORD_CAT, not WORD_CAT_2.
TEST_F(DrawingCommentTest, FindTermsNamesTheFirstEntryOfTheKeywordOrLogs) {
    std::string fault;
    auto table =
        std::make_shared<LanguageLevelResources>(LanguageLevelResources::FromJson(nlohmann::json::parse(R"({
        "levelResources": "LevelResources/LevelResources",
        "listLanguageLevels": [{"terms": "WORD_CAT", "keyword": "cat"}, {"terms": "WORD_CAT_2", "keyword": "cat"},
                               {"terms": "WORD_MOUSE", "keyword": "computer mouse"}]})"), fault));
    EXPECT_EQ(fault, "");
    auto* manager =
        engine::GameObject::Create("LanguageLevelManager")->AddComponent<LanguageLevelManager>(table);
    EXPECT_EQ(LanguageLevelManager::instance(), manager);
    engine::Log::TakeRecentLines();
    const std::pair<const char*, const char*> cases[] = {
        {"cat", "WORD_CAT"}, {"computer mouse", "WORD_MOUSE"}, {"Cat", ""}, {"mouse", ""}, {"", ""}};
    for (const auto& [keyword, terms] : cases) EXPECT_EQ(manager->FindTerms(keyword), terms) << keyword;
    const auto lines = engine::Log::TakeRecentLines();
    // Three of the five lookups miss, and each miss logs one line in the order of the cases, so
    // the first is about "Cat". The assertion also keeps lines[0] from being read out of an empty
    // list.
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
    // If the class file could not be opened, the loop would run zero times and check nothing, so
    // the number of names is tested too.
    EXPECT_GT(named, 300);
}

// The shipped comments with the shipped words, in every interface language.
class DrawingShippedCommentTest : public ::testing::Test {
protected:
    DrawingShippedCommentTest() { engine::Localization::Reload(); }
    // The language setting outlives the test, so English is put back for those that follow.
    ~DrawingShippedCommentTest() override { engine::Localization::SetCurrentLanguage("English"); }

    // The language has to be set first, because both the template and the name are looked up in
    // the current one.
    static std::string Comment(const char* language, const char* templateTerm, const char* wordTerm) {
        engine::Localization::SetCurrentLanguage(language);
        return CommentText::Fill(engine::Localization::GetTranslation(templateTerm),
                                 CommentText::NameInSentence(wordTerm));
    }
    static std::vector<std::string> WordTerms() {
        std::ifstream file(engine::Resources::DataRoot() / "Localization" / "Words.json");
        std::vector<std::string> terms;
        const nlohmann::json words = nlohmann::json::parse(file);
        for (const auto& [term, texts] : words.at("terms").items()) terms.push_back(term);
        return terms;
    }
    static std::vector<std::string> CommentTerms() {
        std::vector<std::string> terms;
        for (const char* kind : {"DRAW_OHNO_", "DRAW_PERFECT_"}) {
            for (int i = 1; i <= 5; ++i) terms.push_back(kind + std::to_string(i));
        }
        return terms;
    }
};

TEST_F(DrawingShippedCommentTest, CommentsReadAsSentences) {
    // One template serves many words, so the article must come with the name. The cases include
    // "an" before the silent h of hourglass, grass without an article, and Spanish "un hacha", a
    // feminine noun that takes "un".
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"English", "DRAW_PERFECT_1", "LV_sun", "Perfect! It's the sun!"},
        {"English", "DRAW_PERFECT_4", "LV_envelope", "Great drawing! That's an envelope!"},
        {"English", "DRAW_OHNO_1", "LV_bicycle", "I see a bicycle."},
        {"English", "DRAW_OHNO_3", "LV_grass", "Is it grass?"},
        {"English", "DRAW_PERFECT_5", "LV_The Eiffel Tower", "Got it! It's the Eiffel Tower!"},
        {"English", "DRAW_OHNO_4", "LV_scissors", "I think it's a pair of scissors."},
        {"English", "DRAW_OHNO_5", "LV_hourglass", "That looks like an hourglass to me."},
        {"Portuguese", "DRAW_PERFECT_1", "LV_bicycle", "Perfeito! É uma bicicleta!"},
        {"Portuguese", "DRAW_OHNO_1", "LV_airplane", "Estou vendo um avião."},
        {"Portuguese", "DRAW_OHNO_4", "LV_sun", "Acho que é o sol."},
        {"Spanish", "DRAW_OHNO_1", "LV_bicycle", "Veo una bicicleta."},
        {"Spanish", "DRAW_PERFECT_5", "LV_axe", "¡Lo tengo! ¡Es un hacha!"},
        {"Spanish", "DRAW_OHNO_3", "LV_moon", "¿Es la luna?"},
        {"Russian", "DRAW_OHNO_1", "LV_car", "Кажется, это машина."},
        {"Russian", "DRAW_OHNO_5", "LV_bicycle", "По-моему, это велосипед."},
        {"Russian", "DRAW_PERFECT_5", "LV_sun", "Угадал! Это солнце!"},
        {"Vietnamese", "DRAW_PERFECT_5", "LV_sun", "Đoán ra rồi! Là mặt trời!"},
        {"Thai", "DRAW_PERFECT_1", "LV_sun", "เยี่ยมเลย! นั่นคือดวงอาทิตย์!"},
        {"Japanese", "DRAW_OHNO_1", "LV_sun", "太陽が見えるよ。"},
    };
    for (const auto& [language, templateTerm, wordTerm, sentence] : cases) {
        EXPECT_EQ(Comment(language, templateTerm, wordTerm), sentence) << language << " " << templateTerm;
    }
}

TEST_F(DrawingShippedCommentTest, EveryWordHasItsSentenceFormInEveryLanguage) {
    const auto words = WordTerms();
    ASSERT_GT(words.size(), 300u);
    for (std::string_view language : engine::Localization::InterfaceLanguages()) {
        engine::Localization::SetCurrentLanguage(language);
        for (const std::string& word : words) {
            // The form used inside a sentence is a separate term, the word's term plus a suffix;
            // an empty text means the language lacks it.
            EXPECT_FALSE(engine::Localization::GetTranslation(word + std::string(CommentText::kInSentenceSuffix)).empty())
                << language << " " << word;
        }
    }
}

// Articles: a countable English, Portuguese or Spanish name comes with one; the rest are
// mass nouns that read without.
TEST_F(DrawingShippedCommentTest, SentenceFormsCarryTheirArticle) {
    // The articles end in a space so that "a " does not accept "asparagus". Mass nouns are
    // compared as whole names, so any other noun that loses its article fails.
    const std::tuple<const char*, std::vector<std::string>, std::set<std::string>> rules[] = {
        {"English", {"a ", "an ", "the "}, {"asparagus", "broccoli", "camouflage", "grass", "rain", "underwear", "yoga"}},
        {"Portuguese", {"um ", "uma ", "o ", "a "}, {"brócolis", "camuflagem", "grama", "chuva", "ioga"}},
        {"Spanish", {"un ", "una ", "el ", "la "},
         {"brócoli", "camuflaje", "hierba", "lluvia", "yoga", "ropa interior"}},
    };
    for (const auto& [language, articles, massNouns] : rules) {
        engine::Localization::SetCurrentLanguage(language);
        for (const std::string& word : WordTerms()) {
            const std::string name = CommentText::NameInSentence(word);
            const bool article = std::any_of(articles.begin(), articles.end(),
                                             [&](const std::string& a) { return name.starts_with(a); });
            EXPECT_TRUE(article || massNouns.contains(name)) << language << " " << name;
            // Position 3 is the first letter after "an ". The h is let in for words like
            // hourglass; a bare "an " would read the closing null character and fail.
            if (name.starts_with("an ")) {
                EXPECT_NE(std::string("aeiouh").find(name[3]), std::string::npos) << name;
            }
        }
    }
}

// The name never opens a sentence, where it would start in lower case.
TEST_F(DrawingShippedCommentTest, NoTemplateStartsASentenceWithTheName) {
    // Japanese is not in this list: its sentences can open with the name, as in the DRAW_OHNO_1
    // case above, and its script has no lower case.
    for (std::string_view language : {"English", "Vietnamese", "Portuguese", "Russian", "Spanish"}) {
        engine::Localization::SetCurrentLanguage(language);
        for (const std::string& term : CommentTerms()) {
            const std::string text = engine::Localization::GetTranslation(term);
            ASSERT_NE(text.find(CommentText::kPlaceholder), std::string::npos) << language << " " << term;
            EXPECT_FALSE(text.starts_with(CommentText::kPlaceholder)) << language << " " << text;
            // A name right behind one of these marks would be the first word of its sentence. "Is
            // it [...]?" passes, because there the mark follows the name.
            for (const char* opening : {"! [...]", ". [...]", "? [...]", "¡[...]", "¿[...]"}) {
                EXPECT_EQ(text.find(opening), std::string::npos) << language << " " << text;
            }
        }
    }
}

// Levels are searched in list order by the whole keyword, so the later "cat" level is not reached
// and "mouse" does not find "computer mouse". No match, or an empty list, gives nullopt rather
// than an empty term.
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
