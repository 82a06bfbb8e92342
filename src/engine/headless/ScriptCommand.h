#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec2.h"

namespace engine {

// One line of a headless script as read and checked: what it asks for, with every value within
// what the driver can carry out. Points are screen pixels with (0, 0) at the top-left.
struct ScriptCommand {
    enum class Kind { Wait, Settle, Frames, Pointer, Stroke, Click, Key, Type, Compose, Pref, Load, Pause, Quit, Dump, Screenshot };
    // The stored preference to write: nothing deletes the key.
    using PrefValue = std::variant<std::monostate, int, float, std::string>;

    Kind kind = Kind::Quit;
    double seconds = 0;                                     // wait; settle: of real time
    int frames = 0;                                         // frames
    Input::PointerEvent phase = Input::PointerEvent::Down;  // pointer
    std::vector<Vec2> points;                               // pointer (one), stroke (at least one)
    // click: the object path; type, compose: the text; load: the scene; screenshot: the file;
    // pref: the key.
    std::string text;
    KeyCode key = KeyCode::None;     // key
    bool paused = false;             // pause
    std::vector<std::string> parts;  // dump: "scene", "objects", "prefs" or "log"
    PrefValue pref;                  // pref
};

}  // namespace engine
