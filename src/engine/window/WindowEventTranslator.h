#pragma once
#include <cstdint>
#include <map>

#include "engine/math/Vec2.h"

union SDL_Event;

namespace engine {

class World;

// Turns SDL events into the engine's input and application events: the mouse and the
// first finger drive the pointer, every finger is a touch (positions in drawable pixels,
// y up); keys map to KeyCode (Android's back key is Escape); closing quits; losing focus
// or minimising pauses, coming back resumes. Needs no display, so tests feed it events.
class WindowEventTranslator {
public:
    enum class WindowAction { None, Resized, ToggleFullscreen, Redraw };

    // Drawable pixels can outnumber window points on high-DPI screens.
    void SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    // Handles one event; returns what the window itself has to do about it.
    WindowAction Handle(const SDL_Event& event, World& world);

private:
    Vec2 FromWindowPoint(int x, int y) const;
    WindowAction HandleWindowEvent(const SDL_Event& event, World& world);
    void HandleFinger(const SDL_Event& event);

    int drawableWidth_ = 1, drawableHeight_ = 1, windowWidth_ = 1, windowHeight_ = 1;
    std::map<int64_t, int> fingers_;  // SDL finger id -> engine finger id
    int64_t pointerFinger_ = -1;
    int nextFingerId_ = 0;
};

}  // namespace engine
