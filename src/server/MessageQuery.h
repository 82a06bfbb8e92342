#pragma once

#include <cstdint>
#include <string>

#include "server/JsonRequest.h"

namespace server {

// The query of GET /messages?topic=<topic>&after=<seq>&wait=<seconds>.
struct MessageQuery {
    static constexpr int kMaxWaitSeconds = 25;
    static constexpr int64_t kMaxSeq = (int64_t{1} << 53) - 1;

    std::string topic;
    int64_t after = 0;  // 0: first use, answered at once with the feed's next seq
    int waitSeconds = 0;

    // Each value is the query's, or null when the query has none.
    static Parsed<MessageQuery> Parse(const std::string* topic, const std::string* after, const std::string* wait);
};

}  // namespace server
