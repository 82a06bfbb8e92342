#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/JsonRequest.h"

namespace server {

// The body of POST /leaderboard/<board>/scores: {"score": 123, "name": "Ann", "country": "DE"}.
// The name and country are shown beside the score and nothing else: who submits is the
// install of the bearer token, never the name.
struct ScoreSubmission {
    static constexpr int64_t kScoreLimit = 1000000000;  // scores are below this
    static constexpr size_t kNameCharacters = 24;
    static constexpr size_t kMaxBodyBytes = 4096;

    int64_t score = 0;
    std::string name;     // control characters removed, at most 24 characters
    std::string country;  // two capital letters, or empty

    static Parsed<ScoreSubmission> Parse(std::string_view body);

    // The name as shown: control characters (C0, DEL, C1) removed, cut to 24 characters.
    static std::string DisplayName(std::string_view name);
};

}  // namespace server
