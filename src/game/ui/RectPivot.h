#pragma once
#include "engine/math/Vec2.h"

namespace engine {
class Transform;
}

// Moving a rectangle's pivot without moving the rectangle on screen.
class RectPivot {
public:
    // The position moves by (new pivot - old pivot) x the rectangle's size, turned into world
    // space by the rectangle's own transform; then the pivot is set.
    static void Set(engine::Transform& rect, engine::Vec2 pivot);
};
