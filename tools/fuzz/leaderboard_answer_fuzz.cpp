// Feeds arbitrary bytes to the game's readings of the leaderboard's answers. Whatever is
// accepted must be within its bounds: counts from 0 up, ranks from 1, at most 100 entries, names
// without control characters, countries of two capital letters or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/LeaderboardAnswer.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto top = LeaderboardAnswer::ParseTop(body)) {
        Require(top->total >= 0 && top->entries.size() <= LeaderboardAnswer::kMaxEntries);
        for (const auto& entry : top->entries) {
            Require(entry.rank >= 1 && entry.score >= 0);
            Require(entry.name.size() <= LeaderboardAnswer::kMaxNameBytes);
            for (unsigned char c : entry.name) Require(c >= 0x20 && c != 0x7f);
            Require(entry.country.empty() ||
                    (entry.country.size() == 2 && entry.country[0] >= 'A' && entry.country[0] <= 'Z' &&
                     entry.country[1] >= 'A' && entry.country[1] <= 'Z'));
        }
    }
    if (const auto rank = LeaderboardAnswer::ParseRank(body)) Require(rank->rank >= 0 && rank->score >= 0 && rank->total >= 0);
    if (const auto submitted = LeaderboardAnswer::ParseSubmitted(body)) {
        Require(submitted->rank >= 0 && submitted->best >= 0 && submitted->score >= 0);
    }
    return 0;
}
