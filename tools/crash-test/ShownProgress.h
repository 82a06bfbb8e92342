#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the game has shown the player as theirs: the wallet, the pens, the level and experience,
// the chapter progress and every stored preference. Read from a dump of objects and prefs.
struct ShownProgress {
    std::int64_t coins = 0;
    std::int64_t hints = 0;
    std::int64_t level = 0;
    std::int64_t exp = 0;
    std::int64_t lastWonLevel = -1;
    std::set<int> pensReceived;
    std::set<int> pensUnlocked;
    std::map<std::string, std::string> prefTypes;  // key -> JSON type name of its value

    // False when the dump has no profile (the game has not built it yet).
    static bool From(const nlohmann::json& dump, ShownProgress& out);

    // What `later` (read after a restart) has lost of this, one line each; empty when nothing.
    // Coins may have paid for pens unlocked since (each at `penPrice`).
    std::vector<std::string> LostIn(const ShownProgress& later, std::int64_t penPrice) const;
};
