#pragma once

// What a box of the random gift holds.
enum class GiftType : int {
    coin = 0,
    hint = 1,
    pen = 2,
};
