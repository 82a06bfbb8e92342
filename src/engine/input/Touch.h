#pragma once
#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, y up from the bottom
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
