#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The backend's leaderboard answers: the top entries, the install's own rank, and the outcome of
// a submitted score. Anything out of shape is refused whole; names and countries are display
// only and are kept within their bounds here (a name of 24 characters, a country of two capital
// letters or none).
class LeaderboardAnswer {
public:
    static constexpr std::size_t kMaxEntries = 100;
    static constexpr std::size_t kMaxNameBytes = 24 * 4;

    struct Entry {
        std::int64_t rank = 0;
        std::string name;
        std::string country;
        std::int64_t score = 0;
    };
    struct Top {
        std::vector<Entry> entries;
        std::int64_t total = 0;
    };
    // The install's place: rank 0 when it has no score yet.
    struct Rank {
        std::int64_t rank = 0;
        std::int64_t score = 0;
        std::int64_t total = 0;
    };
    struct Submitted {
        std::int64_t rank = 0;
        std::int64_t best = 0;
        std::int64_t score = 0;
    };

    static std::optional<Top> ParseTop(std::string_view text);
    static std::optional<Rank> ParseRank(std::string_view text);
    static std::optional<Submitted> ParseSubmitted(std::string_view text);
};
