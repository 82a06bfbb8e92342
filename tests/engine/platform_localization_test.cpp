/*
 * Checks how Localization chooses a language, looks up terms and falls back when a language, a
 * term or a text is missing. The fixture points Resources at a folder of JSON records, reloads
 * Localization under a fixed LANGUAGE value and empties the log. Both classes are used through
 * static calls, so their state outlives a test and teardown has to reset it. The two locale tests
 * at the end need no records: they check how locale names and environment variables turn into
 * language names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::LoggedLines;
using testing::ScopedEnvironment;

// Made absolute once, from the working directory at program start, so the tests must be started
// from the folder that contains tests/engine.
const std::filesystem::path kFixtureRoot = std::filesystem::absolute("tests/engine/fixtures/platform");

class PlatformLocalization : public ::testing::Test {
 protected:
  void SetUp() override { LoadFrom(kFixtureRoot); }
  void TearDown() override {
    Resources::SetDataRoot({});
    Localization::Reload();
  }
  // LANGUAGE is pinned only until this function returns, which covers the Reload that picks the
  // starting language; the locale of the machine therefore cannot decide it. The log is emptied
  // last, so that tests count only the lines they cause themselves.
  static void LoadFrom(const std::filesystem::path& root) {
    ScopedEnvironment language("LANGUAGE", "en_US");
    Resources::SetDataRoot(root);
    Localization::Reload();
    Log::TakeRecentLines();
  }
};

TEST_F(PlatformLocalization, TranslatesTermsIntoEachOfTheSevenLanguages) {
  struct Case {
    const char* language;
    const char* play;
    const char* apple;
  };
  const Case cases[] = {
      {"English", "Play", "apple"},      {"Vietnamese", "Chơi", "quả táo"}, {"Portuguese", "Jogar", "maçã"},
      {"Russian", "Играть", "яблоко"},   {"Spanish", "Jugar", "manzana"},   {"Thai", "เล่น", "แอปเปิล"},
      {"Japanese", "プレイ", "りんご"},
  };
  for (const auto& [language, play, apple] : cases) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(Localization::HasLanguage(language));
    // Stops the test on failure, because the lookups below would otherwise compare against the
    // texts of the previous language.
    ASSERT_TRUE(Localization::SetCurrentLanguage(language));
    EXPECT_EQ(Localization::CurrentLanguage(), language);
    EXPECT_EQ(Localization::GetTranslation("MENU_PLAY"), play);
    EXPECT_EQ(Localization::GetTranslation("WORD_APPLE"), apple);
  }
}

TEST_F(PlatformLocalization, UnknownLanguagesLeaveTheCurrentOne) {
  ASSERT_TRUE(Localization::SetCurrentLanguage("Thai"));
  // Names must match exactly: "english" is refused although "English" is offered.
  for (const char* name : {"Klingon", "english", ""}) {
    EXPECT_FALSE(Localization::HasLanguage(name));
    EXPECT_FALSE(Localization::SetCurrentLanguage(name));
  }
  EXPECT_EQ(Localization::CurrentLanguage(), "Thai");
}

TEST_F(PlatformLocalization, ALanguageWithoutTextsIsNotOffered) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder / "Localization");
  // The unnamed stream closes at the end of this statement, so the record is completely written
  // before LoadFrom reads it.
  std::ofstream(folder / "Localization" / "Only.json")
      << R"({"terms": {"MENU_PLAY": {"English": "Play", "Thai": "เล่น"}}})";
  LoadFrom(folder.Path());

  EXPECT_TRUE(Localization::HasLanguage("Thai"));
  EXPECT_FALSE(Localization::HasLanguage("Japanese"));
  EXPECT_FALSE(Localization::SetCurrentLanguage("Japanese"));
  // LoadFrom started in English through en_US, and the refused switch to Japanese must not change
  // that.
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(PlatformLocalization, MissingTermsAndTextsAreEmptyAndLoggedOnce) {
  ASSERT_TRUE(Localization::SetCurrentLanguage("Japanese"));
  EXPECT_EQ(Localization::GetTranslation("NO_SUCH_TERM"), "");
  EXPECT_EQ(Localization::GetTranslation("NO_SUCH_TERM"), "");
  EXPECT_EQ(Localization::GetTranslation("MENU_CREDITS"), "");
  EXPECT_EQ(Localization::GetTranslation("MENU_CREDITS"), "");
  // LoggedLines takes all recent lines out of the log, so both lookups have to come before this
  // single count.
  EXPECT_EQ(LoggedLines(LogLevel::Warning, "NO_SUCH_TERM").size(), 1u);

  // The same term has a text in English, so the empty results above come from the missing Japanese
  // text and not from an unknown term.
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(Localization::GetTranslation("MENU_CREDITS"), "Credits");
}

TEST_F(PlatformLocalization, TermsAreListedInFileOrder) {
  // Alphabetical order would put MENU_CREDITS before MENU_PLAY, so this list also shows that the
  // terms are not sorted.
  EXPECT_EQ(Localization::GetTermsList(), (std::vector<std::string>{"MENU_PLAY", "MENU_CREDITS", "WORD_APPLE"}));
}

TEST_F(PlatformLocalization, TheDeviceLanguageIsChosenWhenTheRecordsHaveIt) {
  ScopedEnvironment language("LANGUAGE", "ja_JP");
  Resources::SetDataRoot(kFixtureRoot);
  // SetUp already chose English, so this Reload has to choose afresh instead of keeping the
  // current language.
  Localization::Reload();
  EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
}

TEST(PlatformLocalizationLocale, LocaleNamesMapToInterfaceLanguages) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Encodings and "@" suffixes are ignored, as is letter case, and the first entry of a colon list
  // counts. "jav_ID" guards against comparing only two letters, which would take it for Japanese.
  // Whatever matches no language becomes English.
  const Case cases[] = {
      {"vi_VN.UTF-8", "Vietnamese"}, {"pt_BR.UTF-8", "Portuguese"}, {"pt", "Portuguese"},
      {"ru_RU.KOI8-R", "Russian"},   {"es_MX", "Spanish"},          {"th_TH.UTF-8", "Thai"},
      {"ja_JP.eucJP", "Japanese"},   {"JA_JP", "Japanese"},         {"en_GB.UTF-8", "English"},
      {"de_DE@euro", "English"},     {"C", "English"},              {"POSIX", "English"},
      {"", "English"},               {"vi:en_US", "Vietnamese"},    {"jav_ID", "English"},
  };
  for (const auto& [locale, language] : cases) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(Localization::LanguageForLocale(locale), language);
  }
}

TEST(PlatformLocalizationLocale, DeviceLanguageReadsTheLocaleVariablesInOrder) {
  struct Case {
    std::optional<std::string> language, all, messages, lang;
    const char* expected;
  };
  // Each row blanks out more of the leading variables, so the next one in order decides. The third
  // row has empty strings, which count like unset variables: LC_MESSAGES wins and gives Thai.
  const Case cases[] = {
      {"ru_RU:en", "es_ES", "th_TH", "ja_JP", "Russian"},
      {std::nullopt, "es_ES", "th_TH", "ja_JP", "Spanish"},
      {"", "", "th_TH", "ja_JP", "Thai"},
      {std::nullopt, std::nullopt, std::nullopt, "ja_JP.UTF-8", "Japanese"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "English"},
  };
  for (const auto& [language, all, messages, lang, expected] : cases) {
    SCOPED_TRACE(expected);
    // A nullopt removes the variable, so the locale of the machine cannot leak into a row. All
    // four are put back at the end of each pass.
    ScopedEnvironment v1("LANGUAGE", language), v2("LC_ALL", all), v3("LC_MESSAGES", messages), v4("LANG", lang);
    EXPECT_EQ(Localization::DeviceLanguage(), expected);
  }
}

}  // namespace
}  // namespace engine
