#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/JsonRequest.h"

namespace server {

// One line of a game's analytics file, numbered by its line in that file.
struct AnalyticsEvent {
    int64_t seq = 0;
    std::string line;  // the line's JSON object, written compactly
};

// The body of POST /analytics: {"events": [{"seq": 41, "line": {...}}, ...]}.
struct AnalyticsBatch {
    static constexpr size_t kMaxEvents = 500;
    static constexpr size_t kMaxLineBytes = 8 * 1024;
    static constexpr int64_t kMaxSeq = (int64_t{1} << 53) - 1;  // what every JSON reader keeps exactly
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;

    std::vector<AnalyticsEvent> events;
    int64_t upTo = 0;  // the highest seq of the batch

    static Parsed<AnalyticsBatch> Parse(std::string_view body);
};

}  // namespace server
