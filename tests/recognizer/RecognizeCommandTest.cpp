/*
 * Runs the built recognizer command through the shell on four input lines and compares what it
 * prints with the guesses stored in the fixtures. Two good drawings enclose two bad lines, so a
 * command that stops at its first error fails the test. The fixture path is relative, as is the
 * binary's unless DOODLE_BIN_DIR is set, so the working directory matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// doodle-atlas-recognize answers each good line, reports bad ones on stderr and goes on.
TEST(RecognizeCommandTest, AnswersEachDrawingLineAndReportsBadOnes) {
    const char* binDir = std::getenv("DOODLE_BIN_DIR");
    const fs::path binary = fs::path(binDir ? binDir : "build/bin") / "doodle-atlas-recognize";
    ASSERT_TRUE(fs::exists(binary)) << binary;
    std::ifstream fixtures("data/recognizer/fixtures.jsonl");
    std::string first, second;
    ASSERT_TRUE(std::getline(fixtures, first) && std::getline(fixtures, second));
    const auto a = nlohmann::json::parse(first);
    const auto b = nlohmann::json::parse(second);
    // Timestamps as a third list per stroke are accepted and ignored.
    nlohmann::json timed = b["drawing"];
    // The added list is as long as the stroke's first one, each entry 16, so the stroke's lists
    // still agree in length.
    for (auto& stroke : timed) stroke.push_back(nlohmann::json(std::vector<int>(stroke[0].size(), 16)));

    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("recognize_cmd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(dir / "in.jsonl") << nlohmann::json{{"drawing", a["drawing"]}}.dump() << "\n"
                                    << "{\"drawing\": [[[1, 2], [3]]]}\n"
                                    << "not json\n"
                                    << nlohmann::json{{"drawing", timed}}.dump() << "\n";
    const std::string command = binary.string() + " --top 3 < " + (dir / "in.jsonl").string() + " > " +
                                (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    // Bad lines must not change the exit status, which stays 0.
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::istringstream out(ReadAll(dir / "out.txt"));
    std::string line;
    std::vector<nlohmann::json> answers;
    while (std::getline(out, line)) answers.push_back(nlohmann::json::parse(line));
    // Four lines in, two answers out: bad lines leave nothing on stdout, so the second answer
    // belongs to the fourth line.
    ASSERT_EQ(answers.size(), 2u);
    const auto topThree = [](const nlohmann::json& f) {
        return std::vector<std::string>(f["guesses"].begin(), f["guesses"].begin() + 3);
    };
    EXPECT_EQ(answers[0]["guesses"].get<std::vector<std::string>>(), topThree(a));
    EXPECT_EQ(answers[1]["guesses"].get<std::vector<std::string>>(), topThree(b));
    const std::string errors = ReadAll(dir / "err.txt");
    EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 3"), std::string::npos) << errors;
    fs::remove_all(dir);
}

}  // namespace
