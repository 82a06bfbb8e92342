/*
 * Checks the data validator against a small folder that is consistent as written, against the same
 * folder broken in one way at a time, and against the game's own data. WriteValidData lays down
 * records that refer to each other by term, keyword, number and path, and each case then spoils
 * one of those links. The validator is given no path: it reads the data root that
 * ContentTestFolder sets while it lives, so the folder must exist before Run is called. A case
 * passes when some reported fault contains the expected text, whatever else is reported. The last
 * test runs the command-line tool as a separate process and therefore hands it the folder as an
 * argument.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "content_test_folder.h"
#include "game/content/DataValidator.h"
#include "game/online/CountryGlobal.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives every language the English text. The placeholders therefore agree in all seven languages
// until a case changes one of them.
Json Terms(std::initializer_list<std::pair<const char*, const char*>> englishTexts) {
    Json terms = Json::object();
    for (const auto& [term, english] : englishTexts) {
        for (const char* language : {"English", "Vietnamese", "Portuguese", "Russian", "Spanish", "Thai", "Japanese"}) {
            terms[term][language] = english;
        }
    }
    // A braced list of pairs that start with a string becomes a JSON object, so this is {"terms":
    // {...}} and not an array.
    return {{"terms", terms}};
}

// Derives the term and the hint from the keyword: "apple" needs the term "LV_apple" and the image
// "Hint/apple". The id is 0 in every record, so levels are told apart by their place in the list.
Json LevelRecord(const char* keyword, int originalID) {
    return {{"id", 0},
            {"originalID", originalID},
            {"keyword", keyword},
            {"keywordTerms", std::string("LV_") + keyword},
            {"limitKeyword", 3},
            {"hintName", keyword},
            {"fade", false}};
}

// One stroke with two number lists. The first holds both ends of the allowed range, 0 and 255, so
// the valid folder also shows that the limits themselves are accepted.
Json Drawing(const char* word) {
    return {{"word", word}, {"listStrokes", {{{"secondList", {{{"thirdList", {0, 128, 255}}}, {{"thirdList", {5, 6, 7}}}}}}}}};
}

// A small data folder that passes every check: one chapter of ten levels, one Online level
// with its 30 drawings, names, flags and terms.
void WriteValidData(ContentTestFolder& folder) {
    // The class is "mouse", while its terms and the keyword table below say "computer mouse". The
    // folder must still pass, so it also covers a class whose term is not simply its own name.
    folder.Write("recognizer/classes.txt", std::string("apple\ncat\nmouse\n"));
    folder.WriteJson("Localization/Words.json", Terms({{"LV_apple", "apple"}, {"LV_cat", "cat"}, {"LV_computer mouse", "mouse"}}));
    folder.WriteJson("Localization/WordsInSentences.json",
                     Terms({{"LV_apple_InSentence", "an apple"}, {"LV_cat_InSentence", "a cat"},
                            {"LV_computer mouse_InSentence", "a computer mouse"}}));
    // "SEE" is here for its placeholder "[...]", which one of the cases drops from a single
    // language.
    folder.WriteJson("Localization/UI.json", Terms({{"CH1", "Home"}, {"CH1_DONE", "Home, sweet home"}, {"SEE", "I see [...]"}}));
    folder.WriteJson("LanguageLevelResources.json",
                 Json{{"levelResources", "LevelResources/LevelResources"},
                      {"listLanguageLevels", {{{"terms", "LV_apple"}, {"keyword", "apple"}},
                                              {{"terms", "LV_computer mouse"}, {"keyword", "computer mouse"}}}}});
    Json chapterLevels = Json::array();
    // Even levels are "apple" with picture 0, odd ones "cat" with picture 1, so each word, hint
    // and picture serves five levels. Picture files count from 1: `originalID` 0 is LevelPrefab1
    // and 1 is LevelPrefab2.
    for (int i = 0; i < 10; ++i) chapterLevels.push_back(LevelRecord(i % 2 ? "cat" : "apple", i % 2));
    folder.WriteJson("LevelResources/ChapterLevelResources.json", Json{{"listLevel", chapterLevels}});
    // The file number is the chapter number, and `FrameEarth` 1 refers to the event "stop_1" of
    // the globe written below. Changing either side alone breaks the link.
    folder.WriteJson("LevelResources/ChapterLevels/ChapterLevel0.json",
                 Json{{"id", 0}, {"chapterNameTerms", "CH1"}, {"chapterNameCompletedTerms", "CH1_DONE"},
                      {"typeAnimChapter", 0}, {"NameAnim", "chapter1"}, {"TypeStringEvent", "c1_"},
                      {"Country", "Vietnam"}, {"ListCity", {"Hanoi"}}, {"FrameEarth", 1},
                      {"potisionCountryX", 0.5}, {"potisionCountryY", 1}, {"percentLastSlowEvent", 0.2},
                      {"stringSoundAnim", ""}});
    folder.WriteJson("LevelResources/AnimationChapterLevelResources.json",
                     Json{{"listChapterLevels", {"LevelResources/ChapterLevels/ChapterLevel0"}}});
    // The globe has a single stop, so 1 is the one `FrameEarth` value that this folder accepts.
    folder.WriteJson("Skeletons/WorldMap/Earth.json",
                     Json{{"bones", {{{"name", "root"}}}},
                          {"animations", {{"xoay", {{"duration", 2}, {"events", {{{"name", "stop_1"}, {"time", 1}}}}}}}}});
    // Both pictures share this text. The wall is nested one level down so that a fault in it has
    // to be reported with the full path listPrefab[0].children[0].
    const std::string picture = R"({
        "item": [{"name": "thing", "image": "Pictures/thing", "opacity": 0}],
        "listPrefab": [{"name": "room", "children": [{"name": "wall", "image": "Pictures/wall"}]}]})";
    folder.Write("LevelPrefab/LevelPrefab1.json", picture);
    folder.Write("LevelPrefab/LevelPrefab2.json", picture);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    // The data names images without an extension; the files carry ".svg". All flags share one
    // image, so removing that file is enough to break them.
    for (const char* image : {"Pictures/thing", "Pictures/wall", "Hint/apple", "Hint/cat", "Flags/flag"}) {
        folder.Write(std::string(image) + ".svg", svg);
    }
    // One Online level is listed, and a level needs 30 drawings of its word, hence the 30 copies
    // of "apple" below. Adding a level here means adding 30 drawings as well.
    folder.WriteJson("LevelResources/LevelResources.json", Json{{"listLevel", {LevelRecord("apple", 0)}}});
    Json drawings = Json::array();
    for (int i = 0; i < 30; ++i) drawings.push_back(Drawing("apple"));
    folder.WriteJson("BotDrawings/Words/apple.json", Json{{"drawings", drawings}});
    // Word files are listed by resource path without ".json". The demonstration drawing must use a
    // word from the keyword table: "apple" is there, while "cat" has a term but no table entry,
    // which one case uses.
    folder.WriteJson("BotDrawings/DataAutodrawResources.json",
                 Json{{"listDataAutoDraw", {"BotDrawings/Words/apple"}}, {"listDataAutoDrawUnlockPen", {Drawing("apple")}}});
    Json names = Json::object();
    // Each national list gets one player of its own country; the global list only needs a country
    // code that is known.
    for (const auto& [list, code] : {std::pair{"listUserUS", "US"}, {"listUserJapan", "JP"}, {"listUserKorea", "KR"},
                                     {"listUserGermany", "DE"}, {"listUserRussia", "RU"}, {"listUserGlobal", "FR"}}) {
        names[list] = {{{"userName", "Player"}, {"userCountry", code}}};
    }
    folder.WriteJson("Online/UserInforResources.json", names);
    // One flag per code, in the order of CountryGlobalCodes, and the default last. Two cases erase
    // by position and depend on this: 193 is "SL" and 239, after 239 codes, is "default".
    Json flags = Json::array();
    for (std::string_view code : CountryGlobalCodes()) flags.push_back({{"name", code}, {"image", "Flags/flag"}});
    flags.push_back({{"name", "default"}, {"image", "Flags/flag"}});
    folder.WriteJson("Flags/FlagResources.json", Json{{"listFlag", flags}});
}

// Parsing throws when the file is missing or is not JSON, so a mistyped path in a case fails the
// test instead of passing unnoticed.
Json Read(const ContentTestFolder& folder, const std::string& file) {
    return Json::parse(std::ifstream(folder.root() / file));
}

// Saves through the folder's own writer, which also clears the resource cache; the next Run
// therefore sees the changed file and not a cached one.
void Edit(ContentTestFolder& folder, const std::string& file, const std::function<void(Json&)>& change) {
    Json json = Read(folder, file);
    change(json);
    folder.WriteJson(file, json);
}

// Matches a part of the message, so the expected texts can leave out the file name in front. An
// empty part would match the first fault there is.
bool AnyContains(const std::vector<std::string>& faults, const std::string& part) {
    for (const auto& fault : faults) {
        if (fault.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& fault : faults) text += fault + "\n";
    return text;
}

// The baseline for the cases below: it shows that a fault found there comes from the change and
// not from the folder.
TEST(DataValidatorTest, AConsistentFolderHasNoFaults) {
    ContentTestFolder folder;
    WriteValidData(folder);
    const auto faults = DataValidator().Run();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(DataValidatorTest, CatchesEachKindOfInconsistency) {
    // `what` only labels a failure, `breakIt` changes a valid folder, and `fault` is a piece of
    // the message that must appear.
    struct Case {
        const char* what;
        std::function<void(ContentTestFolder&)> breakIt;
        const char* fault;
    };
    // Some lambdas below capture this by reference, so it must live as long as the table does.
    const std::string chapterLevels = "LevelResources/ChapterLevelResources.json";
    // Indexes count from 0, in the edits and in the messages alike. In the first case erase(9)
    // removes the tenth level, and the validator has to report 9. One change may cause further
    // faults, which are ignored.
    const std::vector<Case> cases = {
        {"nine levels in a chapter", [&](auto& f) { Edit(f, chapterLevels, [](Json& j) { j["listLevel"].erase(9); }); },
         "holds 9 levels; a chapter is exactly ten levels"},
        {"levels without a chapter record", [](auto& f) { f.Remove("LevelResources/ChapterLevels/ChapterLevel0.json"); },
         "ChapterLevel0: chapter 0 has levels but no chapter record"},
        {"a chapter record without levels",
         [](auto& f) { f.WriteJson("LevelResources/ChapterLevels/ChapterLevel1.json", Read(f, "LevelResources/ChapterLevels/ChapterLevel0.json")); },
         "ChapterLevel1: a chapter record without its ten levels"},
        {"a chapter list that does not match the chapters",
         [](auto& f) {
             // Two entries against one chapter, since ten levels make one chapter; the expected
             // message is about the number of entries.
             f.WriteJson("LevelResources/AnimationChapterLevelResources.json",
                         Json{{"listChapterLevels", {"LevelResources/ChapterLevels/ChapterLevel3", "LevelResources/ChapterLevels/ChapterLevel1"}}});
         },
         "lists 2 chapters; the level list has 1"},
        {"a chapter list out of order",
         [](auto& f) {
             // One entry, so the count is right and the fault left to find is the name: position 0
             // must name ChapterLevel0.
             f.WriteJson("LevelResources/AnimationChapterLevelResources.json",
                         Json{{"listChapterLevels", {"LevelResources/ChapterLevels/ChapterLevel3"}}});
         },
         "listChapterLevels[0]: names \"LevelResources/ChapterLevels/ChapterLevel3\" where chapter 0 is"},
        {"a map stop the globe lacks",
         [](auto& f) { Edit(f, "LevelResources/ChapterLevels/ChapterLevel0.json", [](Json& j) { j["FrameEarth"] = 7; }); },
         "FrameEarth 7: the globe's \"xoay\" has no event \"stop_7\""},
        {"empty city list", [](auto& f) { Edit(f, "LevelResources/ChapterLevels/ChapterLevel0.json", [](Json& j) { j["ListCity"] = Json::array(); }); },
         "ListCity must not be empty"},
        {"a picture number without a picture", [&](auto& f) { Edit(f, chapterLevels, [](Json& j) { j["listLevel"][4]["originalID"] = 7; }); },
         "listLevel[4]: the picture \"LevelPrefab/LevelPrefab8\" is missing"},
        {"a hint name without an image", [](auto& f) { f.Remove("Hint/cat.svg"); }, "the hint picture \"Hint/cat\" is missing"},
        {"a picture image that is missing", [](auto& f) { f.Remove("Pictures/wall.svg"); },
         "LevelPrefab1: listPrefab[0].children[0]: the image \"Pictures/wall\" is missing"},
        {"a faulty picture", [](auto& f) { f.Write("LevelPrefab/LevelPrefab2.json", std::string(R"({"item": []})")); },
         "LevelPrefab2: item: needs at least one object"},
        {"a keyword the recognizer does not know", [&](auto& f) { Edit(f, chapterLevels, [](Json& j) { j["listLevel"][2]["keyword"] = "apples"; }); },
         "the recognizer has no class \"apples\""},
        {"a level field of the wrong kind", [&](auto& f) { Edit(f, chapterLevels, [](Json& j) { j["listLevel"][1]["originalID"] = "1"; }); },
         "listLevel[1].originalID: must be a whole number"},
        {"an unknown word term", [&](auto& f) { Edit(f, chapterLevels, [](Json& j) { j["listLevel"][3]["keywordTerms"] = "LV_kat"; }); },
         "the term \"LV_kat\" is not in the localisation"},
        {"a missing translation", [](auto& f) { Edit(f, "Localization/UI.json", [](Json& j) { j["terms"]["CH1"].erase("Thai"); }); },
         "CH1: no Thai text"},
        {"an empty translation", [](auto& f) { Edit(f, "Localization/UI.json", [](Json& j) { j["terms"]["CH1"]["Russian"] = ""; }); },
         "CH1: no Russian text"},
        {"a lost placeholder", [](auto& f) { Edit(f, "Localization/UI.json", [](Json& j) { j["terms"]["SEE"]["Spanish"] = "Veo algo"; }); },
         "SEE: the Spanish text does not keep the placeholders"},
        {"a class without its word term", [](auto& f) { Edit(f, "Localization/Words.json", [](Json& j) { j["terms"].erase("LV_cat"); }); },
         "the word term \"LV_cat\" is missing"},
        {"a word without its sentence form",
         [](auto& f) { Edit(f, "Localization/WordsInSentences.json", [](Json& j) { j["terms"].erase("LV_cat_InSentence"); }); },
         "the sentence form \"LV_cat_InSentence\" is missing"},
        {"a term defined twice", [](auto& f) { f.WriteJson("Localization/More.json", Terms({{"CH1", "Home"}})); }, "CH1: defined twice"},
        {"a keyword table entry with an unknown class",
         [](auto& f) { Edit(f, "LanguageLevelResources.json", [](Json& j) { j["listLanguageLevels"][0]["keyword"] = "aple"; }); },
         "listLanguageLevels[0]: the recognizer has no class \"aple\""},
        {"29 drawings for a word",
         [](auto& f) { Edit(f, "BotDrawings/Words/apple.json", [](Json& j) { j["drawings"].erase(0); }); },
         "listDataAutoDraw holds 29 drawings; 1 Online levels need 30"},
        {"a drawing of another word",
         [](auto& f) { Edit(f, "BotDrawings/Words/apple.json", [](Json& j) { j["drawings"][5]["word"] = "cat"; }); },
         "listDataAutoDraw[5]: draws \"cat\" where level 0 needs \"apple\""},
        {"a coordinate out of range",
         [](auto& f) { Edit(f, "BotDrawings/Words/apple.json", [](Json& j) { j["drawings"][2]["listStrokes"][0]["secondList"][1]["thirdList"][0] = 300; }); },
         "listDataAutoDraw[2].listStrokes[0]: coordinates must be 0..255"},
        {"a demonstration word without a term",
         [](auto& f) { Edit(f, "BotDrawings/DataAutodrawResources.json", [](Json& j) { j["listDataAutoDrawUnlockPen"][0]["word"] = "cat"; }); },
         "listDataAutoDrawUnlockPen[0]: \"cat\" has no entry in the keyword-to-term table"},
        {"no stored drawings", [](auto& f) { f.Remove("BotDrawings/DataAutodrawResources.json"); }, "the stored drawings are missing"},
        {"an empty national list", [](auto& f) { Edit(f, "Online/UserInforResources.json", [](Json& j) { j["listUserKorea"] = Json::array(); }); },
         "listUserKorea: must not be empty"},
        {"a name of another country in a national list",
         [](auto& f) { Edit(f, "Online/UserInforResources.json", [](Json& j) { j["listUserJapan"][0]["userCountry"] = "KR"; }); },
         "listUserJapan[0]: a name of another country (KR)"},
        {"an unknown world country",
         [](auto& f) { Edit(f, "Online/UserInforResources.json", [](Json& j) { j["listUserGlobal"][0]["userCountry"] = "XX"; }); },
         "listUserGlobal[0].userCountry: unknown country"},
        {"a code without a flag", [](auto& f) { Edit(f, "Flags/FlagResources.json", [](Json& j) { j["listFlag"].erase(193); }); },
         "no flag named \"SL\""},
        {"no default flag", [](auto& f) { Edit(f, "Flags/FlagResources.json", [](Json& j) { j["listFlag"].erase(239); }); },
         "no flag named \"default\""},
        {"a flag image that is missing", [](auto& f) { f.Remove("Flags/flag.svg"); }, "the image \"Flags/flag\" is missing"},
    };
    // Each case gets a new directory, deleted at the end of the round, so changes never add up.
    // EXPECT lets the remaining cases run after one has failed.
    for (const Case& c : cases) {
        ContentTestFolder folder;
        WriteValidData(folder);
        c.breakIt(folder);
        const auto faults = DataValidator().Run();
        EXPECT_TRUE(AnyContains(faults, c.fault)) << c.what << ": expected \"" << c.fault << "\" in\n" << Joined(faults);
    }
}

TEST(DataValidatorTest, AllowancesAcceptOnlyWhatIsNotAuthoredYet) {
    ContentTestFolder folder;
    WriteValidData(folder);
    folder.Remove("LevelPrefab/LevelPrefab2.json");
    folder.Remove("Hint/cat.svg");
    folder.Remove("BotDrawings/DataAutodrawResources.json");
    // LevelPrefab2 and "Hint/cat" are used by the five odd levels, so each missing file is
    // reported five times; the missing drawings count once: 5 + 5 + 1 = 11. The Online level uses
    // "apple" and adds nothing.
    EXPECT_EQ(DataValidator().Run().size(), 11u) << "five levels without their picture, five without their hint, no drawings";
    DataValidator::Allowances allow;
    allow.missingPictures = allow.missingHints = allow.missingDrawings = true;
    EXPECT_TRUE(DataValidator(allow).Run().empty());
    // The file exists again but its item list is empty. The allowance covers absence only, so this
    // must be reported even with `missingPictures` set.
    folder.Write("LevelPrefab/LevelPrefab2.json", std::string(R"({"item": []})"));
    EXPECT_TRUE(AnyContains(DataValidator(allow).Run(), "LevelPrefab2: item: needs at least one object"))
        << "a picture that exists is still checked";
}

// Every level, picture, hint and stored drawing of the journey is authored: no allowances.
TEST(DataValidatorTest, TheGameDataPassesEveryCheck) {
    // Selects the game's own data explicitly, so that the result does not depend on which test ran
    // before.
    engine::Resources::SetDataRoot({});
    const auto faults = DataValidator().Run();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(DataValidatorToolTest, ExitsWithOneAndNamesTheFault) {
    const char* binDir = std::getenv("DOODLE_BIN_DIR");
    // The tool is a separate program that may not have been built, so its absence skips the test
    // instead of failing it.
    if (!binDir) GTEST_SKIP() << "DOODLE_BIN_DIR is not set";
    const std::string tool = std::string(binDir) + "/doodle-atlas-validate";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    ContentTestFolder folder;
    WriteValidData(folder);
    // Only the keyword changes; the term, hint and picture of the level remain valid, so this edit
    // should give exactly one fault.
    Edit(folder, "LevelResources/ChapterLevelResources.json", [](Json& j) { j["listLevel"][0]["keyword"] = "dragonfruit"; });
    const std::string output = (folder.root() / "out.txt").string();
    // The tool runs in its own process and does not share the data root set here, hence --data.
    // `system` returns a wait status, from which WEXITSTATUS takes the exit code. The shell sends
    // standard output to a file in the folder, which is deleted along with it.
    const int broken = std::system((tool + " --data " + folder.root().string() + " > " + output).c_str());
    EXPECT_EQ(WEXITSTATUS(broken), 1);
    std::stringstream printed;
    printed << std::ifstream(output).rdbuf();
    EXPECT_NE(printed.str().find("the recognizer has no class \"dragonfruit\""), std::string::npos) << printed.str();
    EXPECT_NE(printed.str().find("1 fault"), std::string::npos) << printed.str();
    // Nothing was repaired between the two runs, despite the variable's name: the keyword is still
    // wrong and only --partial is new, so the exit code must again not be 0.
    const int fixed = std::system((tool + " --data " + folder.root().string() + " --partial > " + output).c_str());
    EXPECT_NE(WEXITSTATUS(fixed), 0) << "allowances never excuse a wrong keyword";
}

}  // namespace
