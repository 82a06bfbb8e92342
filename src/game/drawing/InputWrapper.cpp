/*
 * Answers touch questions from the engine's current touch list, checking the index against the
 * touch count before a touch is read, except for the position, which is read directly.
 */
#include "game/drawing/InputWrapper.h"

#include "engine/input/Input.h"
#include "game/drawing/Line.h"

using engine::Input;
using engine::TouchPhase;

namespace {
bool HasTouch(int index) { return index >= 0 && index < Input::touchCount(); }
}  // namespace

bool InputWrapper::IsTouchOnScreen(int) { return Input::touchCount() > 0; }

bool InputWrapper::GetTouchDown(int index) {
    return HasTouch(index) && Input::GetTouch(index).phase == TouchPhase::Began;
}

bool InputWrapper::GetTouchUp(int index) {
    if (!HasTouch(index)) return false;
    const TouchPhase phase = Input::GetTouch(index).phase;
    // A cancelled touch counts as lifted too, so a caller waiting for the release still gets one.
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

engine::Vec2 InputWrapper::GetTouchPosition(int index) { return Input::GetTouch(index).position; }

bool InputWrapper::IsTouchOverUI(int index) {
    return HasTouch(index) && Line::IsOverUILayer(Input::GetTouch(index).position);
}
