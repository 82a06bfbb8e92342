#pragma once

#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line of the game's log as kept in memory for the headless driver.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
