#pragma once

#include <string>

#include "server/JsonRequest.h"

namespace server {

// The query of GET /leaderboard/<board>?top=N: how many of the best to list.
struct LeaderboardQuery {
    static constexpr int kDefaultTop = 10;
    static constexpr int kMaxTop = 100;

    int top = kDefaultTop;

    // `top` is the query's value, or null when the query has none.
    static Parsed<LeaderboardQuery> Parse(const std::string* top);
};

}  // namespace server
