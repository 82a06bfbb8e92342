/*
 * Checks the data behind online opponents and word recognition: country codes, name lists, bot
 * drawings, flags and the keyword table. One group feeds small or faulty JSON to the parsers and
 * compares what is kept with what is reported, either in an errors vector or in the log. The other
 * group, on GameContentTest, writes no files and holds the project's own data to the counts and
 * cross-references that the code tested here depends on. The current language is shared between
 * tests, so the test that switches it ends by setting English.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/drawing/LanguageLevelResources.h"
#include "game/online/Country.h"
#include "game/online/CountryGlobal.h"
#include "game/online/DataAutodrawResources.h"
#include "game/online/FlagResources.h"
#include "game/online/UserInforResources.h"
#include "content_test_folder.h"

namespace {

// Data files may give a country as a number, so a member's position is part of the format:
// inserting or sorting members would change what stored numbers mean. SL at 193 stands before SK
// at 194, against the alphabet, and has to stay there.
TEST(CountryGlobalTest, MembersAreValuedByTheirPlaceWithSlBeforeSk) {
    struct Case {
        CountryGlobal member;
        int value;
        const char* code;
    };
    // Samples the first and last members, the swapped pair and a few between, each checked from
    // member to number, to code and back.
    const Case cases[] = {{CountryGlobal::AD, 0, "AD"},   {CountryGlobal::AN, 7, "AN"},   {CountryGlobal::EU, 68, "EU"},
                          {CountryGlobal::IC, 97, "IC"},  {CountryGlobal::JP, 110, "JP"}, {CountryGlobal::SL, 193, "SL"},
                          {CountryGlobal::SK, 194, "SK"}, {CountryGlobal::US, 222, "US"}, {CountryGlobal::ZW, 238, "ZW"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.member), c.value) << c.code;
        EXPECT_EQ(CountryGlobalCode(c.member), c.code);
        EXPECT_EQ(CountryGlobalFromCode(c.code), c.member);
    }
    // ZW, the last member, is 238, so counting from 0 there must be 239 codes. The set below shows
    // that none of them is repeated.
    EXPECT_EQ(CountryGlobalCodes().size(), 239u);
    EXPECT_EQ(std::set<std::string_view>(CountryGlobalCodes().begin(), CountryGlobalCodes().end()).size(), 239u);
    // Lookup is by exact case, and a code outside the table gives no value rather than a default.
    EXPECT_FALSE(CountryGlobalFromCode("us"));
    EXPECT_FALSE(CountryGlobalFromCode("SI"));
    // Country is a separate, shorter enumeration: FR is a CountryGlobal member but is unknown
    // here.
    EXPECT_EQ(CountryCode(Country::KR), "KR");
    EXPECT_EQ(CountryFromCode("RU"), Country::RU);
    EXPECT_FALSE(CountryFromCode("FR"));
}

// A country may be written as a code or as the member's number, so 1 in a national list is JP and
// 238 in the global list is ZW. A faulty entry is dropped and reported while its neighbours are
// kept.
TEST(UserInforResourcesTest, ReadsCodesAndValuesAndLeavesFaultyEntriesOut) {
    const auto json = nlohmann::ordered_json::parse(R"({
        "listUserUS": [{"userName": "Jake", "userCountry": "US"}],
        "listUserJapan": [{"userName": "ゆうき", "userCountry": 1}, {"userName": "", "userCountry": "JP"}],
        "listUserKorea": [{"userName": "민준", "userCountry": "KR"}],
        "listUserGermany": [{"userName": "Lukas", "userCountry": "DE"}],
        "listUserRussia": [{"userName": "Саша", "userCountry": "XX"}],
        "listUserGlobal": [{"userName": "Hugo", "userCountry": "FR"}, {"userName": "Kiri", "userCountry": 238}]})");
    std::vector<std::string> errors;
    const auto names = UserInforResources::FromJson(json, errors);
    ASSERT_EQ(names.listUserJapan.size(), 1u);
    EXPECT_EQ(names.listUserJapan[0].userCountry, Country::JP);
    EXPECT_TRUE(names.listUserRussia.empty());
    ASSERT_EQ(names.listUserGlobal.size(), 2u);
    EXPECT_EQ(names.listUserGlobal[0].userCountry, CountryGlobal::FR);
    EXPECT_EQ(names.listUserGlobal[1].userCountry, CountryGlobal::ZW);
    ASSERT_EQ(errors.size(), 2u);
    // The index is the entry's place in the file, not in the result: the nameless entry is [1]
    // although only one Japanese name was kept.
    EXPECT_EQ(errors[0], "listUserJapan[1].userName: needs a name");
    EXPECT_EQ(errors[1], "listUserRussia[0].userCountry: unknown country \"XX\"");
}

// An entry in the list is either a drawing or the path of a file holding drawings. Order is kept,
// so the drawing from the cat file follows the inline apple.
TEST(DataAutodrawResourcesTest, PathEntriesArePutInPlaceOfTheirDrawings) {
    ContentTestFolder folder;
    folder.Write("BotDrawings/Words/cat.json", std::string(R"({"drawings": [
        {"word": "cat", "listStrokes": [{"secondList": [{"thirdList": [1, 2]}, {"thirdList": [3, 4]}]}]},
        {"word": "cat", "listStrokes": []}]})"));
    std::vector<std::string> errors;
    const auto drawings = DataAutodrawResources::FromJson(nlohmann::ordered_json::parse(R"({
        "listDataAutoDraw": [{"word": "apple", "listStrokes": []}, "BotDrawings/Words/cat", "BotDrawings/Words/none"],
        "listDataAutoDrawUnlockPen": [{"word": "sun", "listStrokes": []}]})"), errors);
    ASSERT_EQ(drawings.listDataAutoDraw.size(), 3u);
    EXPECT_EQ(drawings.listDataAutoDraw[0].word, "apple");
    EXPECT_EQ(drawings.listDataAutoDraw[1].word, "cat");
    EXPECT_EQ(drawings.listDataAutoDraw[1].listStrokes[0].secondList[1].thirdList, (std::vector<int>{3, 4}));
    EXPECT_EQ(drawings.listDataAutoDrawUnlockPen.size(), 1u);
    // The path without a file costs one error that names it. The other entries and the second list
    // are still read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BotDrawings/Words/none"), std::string::npos);
}

// Tests on this fixture load the real resources. The data root is set before each of them, so they
// do not depend on where another test pointed it.
class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetDataRoot({}); }
};

TEST_F(GameContentTest, NameListsAreLongEnoughAndEachNationalListKeepsToItsCountry) {
    const auto names = UserInforResources::Load();
    // The pairs point into the lists of names, which therefore has to stay alive for the whole
    // loop.
    const std::pair<const std::vector<UserProperty>*, Country> national[] = {
        {&names->listUserUS, Country::US},      {&names->listUserJapan, Country::JP}, {&names->listUserKorea, Country::KR},
        {&names->listUserGermany, Country::DE}, {&names->listUserRussia, Country::RU}};
    for (const auto& [list, country] : national) {
        EXPECT_GE(list->size(), 60u) << CountryCode(country);
        std::set<std::string> distinct;
        for (const UserProperty& name : *list) {
            EXPECT_EQ(name.userCountry, country) << name.userName;
            distinct.insert(name.userName);
        }
        // A set drops duplicates, so it is smaller than the list as soon as one name occurs twice.
        EXPECT_EQ(distinct.size(), list->size()) << CountryCode(country) << " repeats a name";
    }
    EXPECT_GE(names->listUserGlobal.size(), 300u);
}

TEST_F(GameContentTest, EveryCodeHasAFlagPictureThatResolves) {
    const auto flags = FlagResources::Load();
    std::vector<std::string_view> codes(CountryGlobalCodes().begin(), CountryGlobalCodes().end());
    // The fallback flag is not a country code, so it has to be added by hand to be checked with
    // the others.
    codes.push_back(FlagResources::kDefaultFlag);
    for (std::string_view code : codes) {
        const FlagPicture* flag = flags->Find(code);
        // An assertion, not an expectation, because the next line reads through the pointer.
        ASSERT_TRUE(flag) << code;
        EXPECT_FALSE(engine::Resources::ResolveImage(flag->image).empty()) << code << " " << flag->image;
    }
    EXPECT_FALSE(flags->Find("us")) << "names are compared exactly";
}

// Found by fuzzing the data files: a keyword table with a value of the wrong kind threw out of
// the loader and ended the game. It is now an empty table, with the reason in the log.
TEST(LanguageLevelResourcesTest, AFaultyKeywordTableIsEmptyAndLogged) {
    // The kinds of fault are a number or an object where a list belongs, a number where a term
    // belongs, and a list at the top level. In the third text the first entry is sound, yet the
    // table must come out empty: it is never half filled.
    const char* faulty[] = {
        R"({"levelResources": 5})",
        R"({"listLanguageLevels": {"terms": "LV_sun"}})",
        R"({"listLanguageLevels": [{"terms": "LV_sun", "keyword": "sun"}, {"terms": 7, "keyword": "moon"}]})",
        R"(["LV_sun", "sun"])",
    };
    for (const char* text : faulty) {
        SCOPED_TRACE(text);
        ContentTestFolder folder;
        folder.Write(std::string(LanguageLevelResources::kResourcePath) + ".json", text);
        engine::Log::TakeRecentLines();
        // Load still returns a table after a fault, so callers can walk its lists without testing
        // for null.
        const auto table = LanguageLevelResources::Load();
        EXPECT_TRUE(table->listLanguageLevels.empty());
        EXPECT_TRUE(table->levelResources.empty());
        bool named = false;
        for (const auto& line : engine::Log::TakeRecentLines()) {
            named |= line.text.find(LanguageLevelResources::kResourcePath) != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
}

TEST_F(GameContentTest, EveryRecognizerClassHasAWordTermInEveryLanguage) {
    // Loads the terms afresh before anything is translated, because other tests work with term
    // files of their own.
    engine::Localization::Reload();
    const auto table = LanguageLevelResources::Load();
    EXPECT_EQ(table->listLanguageLevels.size(), 345u);
    std::set<std::string> keywords;
    for (const auto& entry : table->listLanguageLevels) keywords.insert(entry.keyword);
    // The keyword is the full "computer mouse"; a bare "mouse" must not be in the table.
    EXPECT_TRUE(keywords.count("computer mouse"));
    EXPECT_FALSE(keywords.count("mouse"));
    for (std::string_view language : engine::Localization::InterfaceLanguages()) {
        // Stops the test if a language cannot be set, since the lookups below would otherwise be
        // made in the wrong language.
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language));
        for (const auto& entry : table->listLanguageLevels) {
            EXPECT_FALSE(engine::Localization::GetTranslation(entry.terms).empty()) << entry.terms << " " << language;
        }
    }
    engine::Localization::SetCurrentLanguage("Thai");
    EXPECT_EQ(engine::Localization::GetTranslation("LV_computer mouse"), "เมาส์คอมพิวเตอร์");
    engine::Localization::SetCurrentLanguage("English");
}

}  // namespace
