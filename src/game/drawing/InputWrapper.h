#pragma once
#include "engine/math/Vec2.h"

// Touch queries for the scrollers. Every query but the position answers false when there is no
// touch; ask for the position only while a touch exists.
class InputWrapper {
public:
    static bool IsTouchOnScreen(int index);
    // Touch `index` began this frame.
    static bool GetTouchDown(int index);
    // Touch `index` ended or was cancelled this frame.
    static bool GetTouchUp(int index);
    static engine::Vec2 GetTouchPosition(int index);
    // Touch `index` is over an object on the layer "UI".
    static bool IsTouchOverUI(int index);
};
