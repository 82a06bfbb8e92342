#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// The stored state of one pen in the profile.
struct PenData {
    std::int32_t id = 0;
    bool penReceive = false;  // the pen has been given to the player
    bool penLock = false;     // the pen cannot be used yet

    nlohmann::ordered_json GetJData() const;
    // Missing or mistyped fields read as 0 and false.
    static PenData FromJData(const nlohmann::ordered_json& json);
};
