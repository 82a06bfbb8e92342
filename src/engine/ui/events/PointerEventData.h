#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// One pointer gesture as the UI handlers see it. Positions are screen pixels, y up.
struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this gesture
    Ref<GameObject> pressed;  // the object that received the press, if any
    bool dragging = false;
};

}  // namespace engine
