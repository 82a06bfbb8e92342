#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "engine/platform/LogLine.h"

namespace engine {

// The game's log: every line goes to stderr, to game.log once a file is set, and
// to an in-memory buffer from which the headless driver takes the lines written
// since its last fetch. Safe to call from any thread.
class Log {
 public:
  static constexpr std::size_t kRecentLineLimit = 10000;

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view text);

  // The lines logged since the previous call (at most kRecentLineLimit, newest kept).
  static std::vector<LogLine> TakeRecentLines();

  // Also appends every line to this file (the data directory's game.log); false if
  // the file cannot be opened. A later call replaces the earlier file.
  static bool WriteToFile(const std::filesystem::path& file);
  static void StopWritingToFile();

  // The headless driver and the tests may silence stderr; the buffer and file stay.
  static void SetConsoleOutput(bool enabled);
};

}  // namespace engine
