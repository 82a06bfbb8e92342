#include "game/economy/LevelUp.h"

#include <algorithm>
#include <limits>

#include "game/economy/DataOfUser.h"

float LevelUp::ValueSlider(std::int64_t currentExp) {
    return static_cast<float>(currentExp) * 100.0f / static_cast<float>(MaxExp()) / 100.0f;
}

bool LevelUp::CheckLevelUp(DataOfUser& profile) {
    if (profile.exp < MaxExp()) return false;
    constexpr std::int64_t kTopLevel = std::numeric_limits<std::int32_t>::max();
    const std::int64_t levels = profile.exp / MaxExp();
    profile.level = static_cast<std::int32_t>(std::min<std::int64_t>(profile.level + levels, kTopLevel));
    profile.exp %= MaxExp();
    return true;
}
