#pragma once

// The kind of a flying reward icon. Experience icons only show what their screen has paid.
enum class ObjectFlyType : int {
    Coin = 0,
    Hint = 1,
    Experience = 2,
};
