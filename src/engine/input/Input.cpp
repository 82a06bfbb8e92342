/*
 * Collects input events as they arrive and turns them into a steady picture for one frame. The
 * Queue methods append under a mutex; BeginFrame takes the same mutex, applies the queues and
 * empties them. The getters read only that result and take no lock, so they belong on the thread
 * that calls BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
struct QueuedPointer {
    Input::PointerEvent event;
    Vec2 position;
};

struct InputState {
    std::mutex mutex;
    std::vector<QueuedPointer> pointerQueue;
    std::vector<Touch> touchQueue;
    std::vector<KeyCode> keyQueue;

    // From here on is the frame's picture, which the getters read; above are the waiting events.
    Vec2 pointer;
    bool held = false, down = false, up = false;
    std::vector<Touch> touches;
    std::vector<KeyCode> keysDown;
    int width = 1080, height = 1920;
};

InputState& State() {
    static InputState state;
    return state;
}
}  // namespace

void Input::QueuePointer(PointerEvent event, Vec2 position) {
    std::lock_guard lock(State().mutex);
    State().pointerQueue.push_back({event, position});
}

void Input::QueueTouch(const Touch& touch) {
    std::lock_guard lock(State().mutex);
    State().touchQueue.push_back(touch);
}

void Input::QueueKey(KeyCode key) {
    std::lock_guard lock(State().mutex);
    State().keyQueue.push_back(key);
}

void Input::SetScreenSize(int width, int height) {
    State().width = width;
    State().height = height;
}

void Input::BeginFrame() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    // A press or release is reported for one frame only, while held lasts until the release.
    s.down = s.up = false;
    // Events are applied in order: Down then Up within one frame sets both flags and leaves held
    // false, so a quick tap is not lost.
    for (const QueuedPointer& q : s.pointerQueue) {
        s.pointer = q.position;
        if (q.event == PointerEvent::Down && !s.held) { s.down = true; s.held = true; }
        if (q.event == PointerEvent::Up && s.held) { s.up = true; s.held = false; }
    }
    s.pointerQueue.clear();
    // Finished touches go before the new ones are applied, so an ending touch stays visible for
    // the whole frame in which it arrived.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // A finger with no new event this frame stays in the list as Stationary.
    for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;
    for (const Touch& t : s.touchQueue) {
        // Matching by finger id keeps at most one entry per finger.
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
        if (it == s.touches.end()) s.touches.push_back(t);
        else *it = t;
    }
    s.touchQueue.clear();
    // The waiting keys become this frame's keys, and the swap hands last frame's list to the
    // queue, so the clear must come after it.
    s.keysDown.swap(s.keyQueue);
    s.keyQueue.clear();
}

// Drops waiting events as well as the current picture, but keeps the screen size.
void Input::Reset() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    s.pointerQueue.clear();
    s.touchQueue.clear();
    s.keyQueue.clear();
    s.touches.clear();
    s.keysDown.clear();
    s.held = s.down = s.up = false;
    s.pointer = {};
}

Vec3 Input::mousePosition() { return State().pointer; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().down; }
bool Input::GetMouseButton(int button) { return button == 0 && State().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().up; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = State().touches;
    // An index out of range gives a default Touch instead of reading past the list.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
bool Input::GetKeyDown(KeyCode key) {
    auto& k = State().keysDown;
    return std::find(k.begin(), k.end(), key) != k.end();
}
int Input::screenWidth() { return State().width; }
int Input::screenHeight() { return State().height; }

}  // namespace engine
