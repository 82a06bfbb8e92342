/*
 * Routes log lines through one process-wide spdlog logger with two sinks: the in-memory buffer of
 * recent lines, and a dist_sink that fans out to stderr and, once one is opened, a log file. The
 * logger's own sink list is fixed when Sinks() first builds it; WriteToFile, StopWritingToFile and
 * SetConsoleOutput change only what hangs below the dist_sink. The buffer therefore goes on
 * receiving lines whichever outputs are switched off.
 */
#include "engine/platform/Log.h"

#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/platform/RecentLinesSink.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {

constexpr std::size_t kLogFileBytes = 4 * 1024 * 1024;
// Counts the rotated files beside the active one, so the log takes up to three files of 4 MiB,
// about 12 MiB.
constexpr std::size_t kLogFilesKept = 2;
constexpr const char* kLinePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

// The sinks live behind dist_sinks so that output can be switched while other
// threads keep logging.
struct LogSinks {
  std::shared_ptr<RecentLinesSink> recent = std::make_shared<RecentLinesSink>(Log::kRecentLineLimit);
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::sinks::dist_sink_mt> outputs = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> file;
  std::mutex fileMutex;
  spdlog::logger logger{"doodle", {recent, outputs}};

  LogSinks() {
    console->set_pattern(kLinePattern);
    outputs->add_sink(console);
    logger.set_level(spdlog::level::info);
    logger.flush_on(spdlog::level::info);  // game.log stays complete if the game is killed
  }
};

// Never destroyed, so that objects torn down at exit may still log.
LogSinks& Sinks() {
  static LogSinks* const sinks = new LogSinks;
  return *sinks;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  // The text is passed as a finished message, not as a format string, so braces in it stay
  // literal.
  Sinks().logger.log(ToSpdlog(level), text);
}

std::vector<LogLine> Log::TakeRecentLines() { return Sinks().recent->Take(); }

bool Log::WriteToFile(const std::filesystem::path& file) {
  auto& sinks = Sinks();
  std::shared_ptr<spdlog::sinks::sink> opened;
  try {
    // Opened before the earlier sink is touched, so a failure leaves the earlier file in use.
    opened = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), kLogFileBytes, kLogFilesKept);
  } catch (const spdlog::spdlog_ex& failure) {
    Error("cannot write the log to {}: {}", file.string(), failure.what());
    return false;
  }
  opened->set_pattern(kLinePattern);
  // Keeps `file` and the dist_sink's list in step when two threads switch files at once.
  std::lock_guard lock(sinks.fileMutex);
  if (sinks.file) sinks.outputs->remove_sink(sinks.file);
  sinks.file = opened;
  sinks.outputs->add_sink(opened);
  return true;
}

void Log::StopWritingToFile() {
  auto& sinks = Sinks();
  std::lock_guard lock(sinks.fileMutex);
  if (!sinks.file) return;
  sinks.outputs->remove_sink(sinks.file);
  sinks.file.reset();
}

void Log::SetConsoleOutput(bool enabled) {
  auto& sinks = Sinks();
  // Removing first even when enabling keeps the console from being listed twice, which would print
  // each line twice.
  sinks.outputs->remove_sink(sinks.console);
  if (enabled) sinks.outputs->add_sink(sinks.console);
}

}  // namespace engine
