/*
 * Checks the two places a log line can go besides the console: a bounded list of recent lines that
 * a caller takes and thereby empties, and an optional file. Log is static state shared by the
 * whole program, so the fixture silences the console and empties the list before a test, then
 * closes the file and restores the console after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "platform_test_support.h"

namespace engine {
namespace {

class PlatformLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleOutput(false);
    Log::TakeRecentLines();
  }
  void TearDown() override {
    // Also covers a test that stopped early at a failed assertion with its file still open.
    Log::StopWritingToFile();
    Log::SetConsoleOutput(true);
  }
};

TEST_F(PlatformLog, RecentLinesAreFormattedAndTakenOnce) {
  Log::Info("level {} loaded", 3);
  Log::Warning("{} of {}", "two", 2.5);
  Log::Error("failed: {}", std::string("no network"));

  const auto lines = Log::TakeRecentLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "level 3 loaded");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "two of 2.5");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(lines[2].text, "failed: no network");
  EXPECT_TRUE(Log::TakeRecentLines().empty());
}

TEST_F(PlatformLog, OnlyTheNewestLinesAreKeptWhenNobodyFetches) {
  const std::size_t written = Log::kRecentLineLimit + 25;
  for (std::size_t i = 0; i < written; ++i) Log::Info("line {}", i);

  const auto lines = Log::TakeRecentLines();
  ASSERT_EQ(lines.size(), Log::kRecentLineLimit);
  EXPECT_EQ(lines.front().text, "line 25");
  EXPECT_EQ(lines.back().text, "line " + std::to_string(written - 1));
}

TEST_F(PlatformLog, LinesWrittenWhileAnotherThreadTakesAreNeitherLostNorDoubled) {
  constexpr int kWriters = 4;
  constexpr int kLinesEach = 500;
  std::atomic<bool> writing{true};
  // Needs no atomic: only the taker thread changes it until join, and only this thread afterwards.
  std::size_t taken = 0;
  std::thread taker([&] {
    while (writing) taken += Log::TakeRecentLines().size();
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w] {
      for (int i = 0; i < kLinesEach; ++i) Log::Info("writer {} line {}", w, i);
    });
  }
  for (auto& writer : writers) writer.join();
  // The flag falls only after all writers are done, so the taker keeps draining while they write.
  // Lines left after its last round are picked up by the final take below, and the sum must be 4 *
  // 500 = 2000.
  writing = false;
  taker.join();
  taken += Log::TakeRecentLines().size();
  EXPECT_EQ(taken, static_cast<std::size_t>(kWriters * kLinesEach));
}

TEST_F(PlatformLog, LinesGoToTheLogFileOnceOneIsSet) {
  testing::TempFolder folder;
  const auto file = folder / "game.log";
  Log::Info("before the file");
  ASSERT_TRUE(Log::WriteToFile(file));
  Log::Warning("recognizer answered {}", "circle");
  // The file is closed before it is read below, and the line after it must no longer reach it.
  Log::StopWritingToFile();
  Log::Info("after the file");

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("before the file"), std::string::npos);
  EXPECT_NE(text.str().find("[warning] recognizer answered circle"), std::string::npos);
  EXPECT_EQ(text.str().find("after the file"), std::string::npos);
}

TEST_F(PlatformLog, AnUnwritableLogFileIsReportedNotThrown) {
  testing::TempFolder folder;
  EXPECT_FALSE(Log::WriteToFile(folder.Path()));  // a folder, not a file
  EXPECT_EQ(testing::LoggedLines(LogLevel::Error, "cannot write the log").size(), 1u);
}

}  // namespace
}  // namespace engine
