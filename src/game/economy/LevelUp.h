#pragma once
#include <cstdint>

class DataOfUser;

// The experience rule: a level holds 500 experience.
class LevelUp {
public:
    static std::int64_t MaxExp() { return 500; }
    // Fill of the experience bar, 0 to 1.
    static float ValueSlider(std::int64_t currentExp);
    // After an online game: at most one level is gained; a remainder of a full level waits.
    // True when the level went up.
    static bool CheckLevelUp(DataOfUser& profile);
};
