#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/platform/LogLine.h"

namespace engine {

// Keeps the newest log lines in memory until someone takes them; the oldest are
// dropped beyond the limit so that a run nobody reads from stays cheap.
class RecentLinesSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit RecentLinesSink(std::size_t limit);

  std::vector<LogLine> Take();

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override {}

 private:
  std::size_t limit_;
  std::deque<LogLine> lines_;
};

}  // namespace engine
