#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/PenData.h"

// The player profile: balances, experience and level, name, pens and the online game counters.
// Coins and hints change only through the wallet operations, which announce every new total
// and saturate at the ends of the 64-bit range instead of overflowing.
class DataOfUser {
public:
    static constexpr int kPenCount = 15;

    std::string name;
    std::int64_t exp = 0;
    std::int32_t level = 1;
    std::int64_t coin = 600;
    std::int64_t hint = 1;
    std::int32_t penUse = 0;
    std::int32_t playCountGift = 0;
    std::int32_t playCountRate = 0;
    std::vector<PenData> listPenData;

    // A new player: 600 coins, 1 hint, level 1, and only pen 0 given and usable.
    static DataOfUser NewPlayer();
    // The new-player state of one pen.
    static PenData NewPlayerPen(std::int32_t id);

    // Negative amounts are ignored; raises "On_Coin_Changed".
    void AddCoin(std::int64_t addendCoin);
    // Never below 0 (callers check the balance first); raises "On_Coin_Changed".
    void SpendCoin(std::int64_t subtractCoin);
    // Raises "On_Hint_Changed".
    void AddHint(std::int64_t addendHint);
    // Never below 0; raises "On_Hint_Changed".
    void SpendHint(std::int64_t subtractHint);

    // The stored form, keys in the order the profile is written.
    nlohmann::ordered_json GetJData() const;
    // Missing or mistyped numbers read as 0, flags as false, numbers beyond their field clamped
    // (and logged); the object must be a JSON object.
    static DataOfUser FromJData(const nlohmann::ordered_json& json);
};
