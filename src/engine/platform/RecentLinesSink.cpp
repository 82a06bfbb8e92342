/*
 * Stores each line spdlog hands over in a bounded queue that Take empties; spdlog's base_sink
 * holds mutex_ around sink_it_, so Take locks the same one.
 */
#include "engine/platform/RecentLinesSink.h"

#include <iterator>

namespace engine {

namespace {

LogLevel FromSpdlog(spdlog::level::level_enum level) {
  if (level >= spdlog::level::err) return LogLevel::Error;
  if (level == spdlog::level::warn) return LogLevel::Warning;
  return LogLevel::Info;
}

}  // namespace

RecentLinesSink::RecentLinesSink(std::size_t limit) : limit_(limit) {}

std::vector<LogLine> RecentLinesSink::Take() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> taken(std::make_move_iterator(lines_.begin()),
                             std::make_move_iterator(lines_.end()));
  lines_.clear();
  return taken;
}

void RecentLinesSink::sink_it_(const spdlog::details::log_msg& message) {
  if (lines_.size() >= limit_) lines_.pop_front();
  // The payload is only a view into the logger's buffer, so its text is copied before the call
  // ends.
  lines_.push_back({FromSpdlog(message.level),
                    std::string(message.payload.begin(), message.payload.end())});
}

}  // namespace engine
