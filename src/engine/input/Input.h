#pragma once
#include <mutex>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec3.h"

namespace engine {

// The player's pointer (mouse, or the first touch), touches and keys, as seen by this frame.
// Positions are screen pixels with y up from the bottom. Backends queue events from any
// thread; each frame applies them in order, so a press and a release queued for the same
// frame both show (down and up in one frame).
class Input {
public:
    enum class PointerEvent { Down, Move, Up };

    // Backends: the window's event pump, the headless driver.
    static void QueuePointer(PointerEvent event, Vec2 screenPosition);
    static void QueueTouch(const Touch& touch);
    static void QueueKey(KeyCode key);
    static void SetScreenSize(int width, int height);
    // Called by the engine at the start of each frame.
    static void BeginFrame();
    static void Reset();

    static Vec3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static int screenWidth();
    static int screenHeight();
};

}  // namespace engine
