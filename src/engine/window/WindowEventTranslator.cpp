/*
 * Translates SDL events into the engine's pointer, touch, key and text queues, and into quit and
 * pause calls on the world. Handle sorts the events by type; what only the window can do, such as
 * resizing, redrawing or switching full screen, goes back to the caller as a WindowAction. Mouse
 * and finger positions both end up in drawable pixels with y up, which relies on SetSizes being
 * called after each size change. Fingers are tracked between calls, because one of them also plays
 * the part of the mouse pointer.
 */
#include "engine/window/WindowEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"

namespace engine {

namespace {

KeyCode KeyFrom(SDL_Keycode key, SDL_Scancode scancode) {
    // The system's back button acts as Escape and is recognised by its scancode, before the key
    // code is looked at.
    if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return KeyCode::None;
    }
}

// The editing keys and shortcuts of a focused text field (Ctrl, or Cmd on a Mac keyboard).
bool QueueTextEditKey(const SDL_KeyboardEvent& key) {
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    const bool shortcut = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    std::optional<TextEditKey> edit;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE: edit = TextEditKey::Backspace; break;
        case SDLK_DELETE: edit = TextEditKey::Delete; break;
        case SDLK_LEFT: edit = TextEditKey::Left; break;
        case SDLK_RIGHT: edit = TextEditKey::Right; break;
        case SDLK_HOME: edit = TextEditKey::Home; break;
        case SDLK_END: edit = TextEditKey::End; break;
        case SDLK_RETURN: case SDLK_KP_ENTER: edit = TextEditKey::Submit; break;
        // Without the modifier the letter leaves edit empty and the function returns false; the
        // typed character itself comes as a separate SDL_TEXTINPUT event.
        case SDLK_a: if (shortcut) edit = TextEditKey::SelectAll; break;
        case SDLK_c: if (shortcut) edit = TextEditKey::Copy; break;
        case SDLK_x: if (shortcut) edit = TextEditKey::Cut; break;
        case SDLK_v: if (shortcut) edit = TextEditKey::Paste; break;
        default: break;
    }
    if (!edit) return false;
    // Shift goes along as a flag with whichever key was found, instead of selecting a different
    // one.
    TextInput::QueueKey(*edit, shift);
    return true;
}

}  // namespace

// Sizes are kept at 1 or more, so that FromWindowPoint never divides by zero.
void WindowEventTranslator::SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
}

Vec2 WindowEventTranslator::FromWindowPoint(int x, int y) const {
    float sx = float(drawableWidth_) / windowWidth_, sy = float(drawableHeight_) / windowHeight_;
    // The half aims at the middle of the window point. With a 540x960 window and a 1080x1920
    // drawable, point (10, 20) becomes (10.5 * 2, 1920 - 20.5 * 2) = (21, 1879).
    return {(x + 0.5f) * sx, drawableHeight_ - (y + 0.5f) * sy};
}

WindowEventTranslator::WindowAction WindowEventTranslator::HandleWindowEvent(const SDL_Event& event, World& world) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: world.Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising can also bring a loss of focus; the check lets only the first of the two
            // pause the world. The same guard keeps focus gained and restored from resuming twice.
            if (!world.paused()) world.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (world.paused()) world.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (world.paused()) world.SetPaused(false);
            return WindowAction::Redraw;
        // The system may have lost what the window showed: the next frame is drawn in full.
        case SDL_WINDOWEVENT_EXPOSED: return WindowAction::Redraw;
        // SDL can send both events for a single resize; the caller then just reads the sizes
        // again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return WindowAction::Resized;
        default: break;
    }
    return WindowAction::None;
}

void WindowEventTranslator::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions of the window with y down: y 0.25 on a drawable 1920
    // high becomes 0.75 * 1920 = 1440.
    Vec2 position{f.x * drawableWidth_, (1 - f.y) * drawableHeight_};
    int64_t sdlId = f.fingerId;
    // SDL's finger ids can be any number, so each new finger gets a small one in order of arrival:
    // 0, then 1, and so on.
    if (event.type == SDL_FINGERDOWN) fingers_[sdlId] = nextFingerId_++;
    auto it = fingers_.find(sdlId);
    // Movement or release of a finger whose press was never recorded is dropped.
    if (it == fingers_.end()) return;
    TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                       : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
    Input::QueueTouch({it->second, position, phase});
    // The first finger down is the pointer until it lifts.
    if (event.type == SDL_FINGERDOWN && pointerFinger_ < 0) pointerFinger_ = sdlId;
    if (sdlId == pointerFinger_) {
        Input::PointerEvent pointer = phase == TouchPhase::Began   ? Input::PointerEvent::Down
                                      : phase == TouchPhase::Ended ? Input::PointerEvent::Up
                                                                   : Input::PointerEvent::Move;
        Input::QueuePointer(pointer, position);
        // Fingers still down do not take over the pointer; it stays free until another finger is
        // pressed.
        if (phase == TouchPhase::Ended) pointerFinger_ = -1;
    }
    // Erased only now, because the touch queued above still reads its id through the iterator.
    if (phase == TouchPhase::Ended) fingers_.erase(it);
    // Numbering starts again at 0 only when no finger is left, so two fingers held together never
    // share an id.
    if (fingers_.empty()) nextFingerId_ = 0;
}

WindowEventTranslator::WindowAction WindowEventTranslator::Handle(const SDL_Event& event, World& world) {
    switch (event.type) {
        case SDL_QUIT: world.Quit(); break;
        case SDL_WINDOWEVENT: return HandleWindowEvent(event, world);
        // After a device reset the contents of render targets are gone, so the picture has to be
        // drawn again even if the scene has not changed.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return WindowAction::Redraw;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies are ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Input::QueuePointer(event.type == SDL_MOUSEBUTTONDOWN ? Input::PointerEvent::Down : Input::PointerEvent::Up,
                                FromWindowPoint(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::QueuePointer(Input::PointerEvent::Move, FromWindowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event); break;
        case SDL_TEXTINPUT: TextInput::QueueText(event.text.text); break;
        case SDL_TEXTEDITING: TextInput::QueueComposition(event.edit.text, event.edit.start); break;
        // While a field is focused, the keys it takes stop here: Enter is queued as Submit and not
        // as KeyCode::Enter. Keys it does not take, such as Escape, go on to the game.
        case SDL_KEYDOWN: {
            // A focused text field takes its editing keys, held ones repeating.
            if (TextInput::Wanted() && QueueTextEditKey(event.key)) break;
            // Outside text editing a held key counts once, so holding F11 does not flip full
            // screen back and forth.
            if (event.key.repeat) break;
            KeyCode key = KeyFrom(event.key.keysym.sym, event.key.keysym.scancode);
            if (key != KeyCode::None) Input::QueueKey(key);
            // F11 is queued as a key like the others and also asks the window to switch.
            if (key == KeyCode::F11) return WindowAction::ToggleFullscreen;
            break;
        }
        default: break;
    }
    return WindowAction::None;
}

}  // namespace engine
