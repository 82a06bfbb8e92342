/*
 * Runs the bot drawings generator as a separate program and checks the files it writes. SetUp
 * finds the binary and writes a list of three levels into a folder named after the process; each
 * Run then fills its own folder below it, which tests compare as text or load through
 * DataAutodrawResources. The doodle file and the default binary folder are relative paths, so the
 * working directory must be the one that holds `tools` and `build`.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Resources.h"
#include "game/online/DataAutodrawResources.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs doodle-atlas-bot-drawings on a small Online list into its own folder.
class BotDrawingsGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binDir = std::getenv("DOODLE_BIN_DIR");
        binary_ = fs::path(binDir ? binDir : "build/bin") / "doodle-atlas-bot-drawings";
        // Set before the possible skip, because TearDown runs after a skip as well and removes
        // this path; removing a folder that does not exist does nothing.
        dir_ = fs::temp_directory_path() / ("bot_drawings_" + std::to_string(::getpid()));
        // Builds without the content tools (the sanitizer build) have no generator to run.
        if (!fs::exists(binary_)) GTEST_SKIP() << binary_ << " is not built here";
        fs::create_directories(dir_);
        // "sun" appears twice so that output per level (three) can be told from output per word
        // (two).
        std::ofstream(dir_ / "levels.json") << R"({"listLevel": [{"keyword": "sun"}, {"keyword": "hot air balloon"},
                                                                 {"keyword": "sun"}]})";
    }
    void TearDown() override {
        // Put back before the folder goes, so that no later test reads from a removed data root.
        engine::Resources::SetDataRoot({});
        fs::remove_all(dir_);
    }

    // Returns the status from std::system, of which the tests use only whether it is zero.
    int Run(const std::string& out, int seed) const {
        const std::string command = binary_.string() + " --doodles tools/bot-drawings/base_doodles.txt --levels " +
                                    (dir_ / "levels.json").string() + " --data " + (dir_ / out).string() +
                                    " --count 6 --seed " + std::to_string(seed) + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }
    // The stem is the keyword with underscores for spaces, as in hot_air_balloon.
    std::string Word(const std::string& out, const std::string& stem) const {
        return ReadAll(dir_ / out / "BotDrawings" / "Words" / (stem + ".json"));
    }

    fs::path binary_;
    fs::path dir_;
};

TEST_F(BotDrawingsGeneratorTest, TheSameSeedGivesTheSameDrawingsAndAnotherSeedOthers) {
    ASSERT_EQ(Run("a", 7), 0);
    ASSERT_EQ(Run("b", 7), 0);
    ASSERT_EQ(Run("c", 8), 0);
    for (const std::string stem : {"sun", "hot_air_balloon"}) {
        // Two missing files would read as two equal empty texts, so the comparison below needs
        // this check first.
        ASSERT_FALSE(Word("a", stem).empty()) << stem;
        EXPECT_EQ(Word("a", stem), Word("b", stem)) << stem;
        EXPECT_NE(Word("a", stem), Word("c", stem)) << stem;
    }
    EXPECT_EQ(ReadAll(dir_ / "a" / "BotDrawings" / "Demo.json"), ReadAll(dir_ / "c" / "BotDrawings" / "Demo.json"))
        << "the demonstration drawings are the clean base doodles, whatever the seed";
}

TEST_F(BotDrawingsGeneratorTest, WrittenDrawingsLoadThroughTheGamesRecordsInLevelOrder) {
    ASSERT_EQ(Run("a", 7), 0);
    engine::Resources::SetDataRoot(dir_ / "a");
    const auto drawings = DataAutodrawResources::Load();
    ASSERT_EQ(drawings->listDataAutoDraw.size(), 18u) << "6 drawings for each of the three levels";
    const char* expected[] = {"sun", "hot air balloon", "sun"};
    for (std::size_t i = 0; i < drawings->listDataAutoDraw.size(); ++i) {
        // Drawings 0 to 5 are for the first level, 6 to 11 for the second and 12 to 17 for "sun"
        // again.
        EXPECT_EQ(drawings->listDataAutoDraw[i].word, expected[i / 6]) << i;
    }
    // Demonstration drawings come once per word, so the repeated "sun" adds none.
    ASSERT_EQ(drawings->listDataAutoDrawUnlockPen.size(), 2u);
    EXPECT_EQ(drawings->listDataAutoDrawUnlockPen[1].word, "hot air balloon");
}

TEST_F(BotDrawingsGeneratorTest, AWordWithoutABaseDoodleIsRefused) {
    // Replaces the list from SetUp with one whose second word has no doodle; a single such word
    // must fail the whole run.
    std::ofstream(dir_ / "levels.json") << R"({"listLevel": [{"keyword": "sun"}, {"keyword": "aircraft carrier"}]})";
    EXPECT_NE(Run("a", 7), 0);
}

}  // namespace
