#pragma once
#include <cstdint>

class DataOfUser;

// The experience rule: a level holds 500 experience.
class LevelUp {
public:
    static std::int64_t MaxExp() { return 500; }
    // Fill of the experience bar, 0 to 1.
    static float ValueSlider(std::int64_t currentExp);
    // After an online game: a level for every full 500, the remainder stays as experience.
    // True when the level went up.
    static bool CheckLevelUp(DataOfUser& profile);
};
