/*
 * Turns experience into a bar fill and into levels, at most one level per call.
 */
#include "game/economy/LevelUp.h"

#include <limits>

#include "game/economy/DataOfUser.h"

float LevelUp::ValueSlider(std::int64_t currentExp) {
    return static_cast<float>(currentExp) * 100.0f / static_cast<float>(MaxExp()) / 100.0f;
}

bool LevelUp::CheckLevelUp(DataOfUser& profile) {
    if (profile.exp < MaxExp()) return false;
    constexpr std::int32_t kTopLevel = std::numeric_limits<std::int32_t>::max();
    if (profile.level < kTopLevel) ++profile.level;
    // From 1200 experience, one call leaves 700 and the next 200.
    profile.exp -= MaxExp();
    return true;
}
