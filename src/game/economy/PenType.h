#pragma once

// How a pen is obtained.
enum class PenType : int {
    Coin = 0,     // unlocked at random for coins, or won in the surprise box or chapter level-up gift
    Gift = 1,     // won in the random gift, the surprise box or the chapter level-up gift
    LevelUp = 2,  // won only in the online level-up gift
};
