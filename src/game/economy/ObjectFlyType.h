#pragma once

// The kind of a flying reward icon.
enum class ObjectFlyType : int {
    Coin = 0,
    Hint = 1,
};
