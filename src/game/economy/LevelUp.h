#pragma once
#include <cstdint>

class DataOfUser;

// The experience rule: a level holds 500 experience.
class LevelUp {
public:
    static std::int64_t MaxExp() { return 500; }
    // Fill of the experience bar, 0 to 1.
    static float ValueSlider(std::int64_t currentExp);
    // After an online game: one level when the bar is full, and the rest stays as experience;
    // more than a bar's worth waits for the next game, which levels up (and gifts) again, so
    // that every level brings its gift. True when the level went up.
    static bool CheckLevelUp(DataOfUser& profile);
};
