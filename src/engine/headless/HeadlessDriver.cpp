#include "engine/headless/HeadlessDriver.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/headless/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::invalid_argument Bad(const std::string& why) { return std::invalid_argument(why); }

// One command runs at most this many frames, so that a slip of the pen cannot run for days.
constexpr std::int64_t kMaxFramesPerCommand = 1'000'000;

// A JSON integer within [low, high]; JSON keeps large positive integers unsigned.
bool IsIntegerIn(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
    if (value.is_number_unsigned()) {
        return high >= 0 && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
}

// A JSON number that a float holds without turning infinite.
bool IsFloat(const nlohmann::json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

const std::map<std::string, KeyCode>& KeyNames() {
    static const std::map<std::string, KeyCode> names = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Escape}, {"enter", KeyCode::Enter},
        {"space", KeyCode::Space},   {"backspace", KeyCode::Backspace}, {"f11", KeyCode::F11},
        {"left", KeyCode::Left},     {"right", KeyCode::Right}, {"up", KeyCode::Up}, {"down", KeyCode::Down},
    };
    return names;
}
}  // namespace

int HeadlessDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            nlohmann::json command = nlohmann::json::parse(line);
            if (!command.is_object() || command.empty()) throw Bad("a command is a JSON object");
            Execute(command, out);
        } catch (const std::exception& e) {
            err << "script line " << number << ": " << e.what() << ": " << line << std::endl;
            return 2;
        }
        if (world_.quitRequested()) break;
    }
    return 0;
}

void HeadlessDriver::Frames(int count) {
    for (int i = 0; i < count && !world_.quitRequested(); ++i) world_.Tick(1.0 / settings_.fps);
}

void HeadlessDriver::WaitSeconds(double seconds) {
    Frames(static_cast<int>(std::ceil(seconds * settings_.fps - 1e-9)));
}

void HeadlessDriver::Execute(const nlohmann::json& command, std::ostream& out) {
    if (command.contains("pointer")) {
        if (command.size() != 2 || !command.contains("at") || !command["pointer"].is_string()) {
            throw Bad("pointer takes \"down\", \"move\" or \"up\" and \"at\": [x, y]");
        }
        Pointer(command["pointer"].get<std::string>(), ReadPoint(command["at"]));
        return;
    }
    if (command.size() != 1) throw Bad("a command has one key");
    const std::string& name = command.begin().key();
    const nlohmann::json& value = command.begin().value();
    if (name == "wait") {
        const double maxSeconds = double(kMaxFramesPerCommand) / settings_.fps;
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > maxSeconds) {
            throw Bad("wait takes seconds, from 0 to " + std::to_string(std::int64_t(maxSeconds)));
        }
        WaitSeconds(value.get<double>());
    } else if (name == "frames") {
        if (!IsIntegerIn(value, 0, kMaxFramesPerCommand)) {
            throw Bad("frames takes a count, from 0 to " + std::to_string(kMaxFramesPerCommand));
        }
        Frames(value.get<int>());
    } else if (name == "stroke") {
        Stroke(value);
    } else if (name == "click") {
        if (!value.is_string()) throw Bad("click takes an object path");
        Click(value.get<std::string>());
    } else if (name == "key") {
        if (!value.is_string()) throw Bad("key takes a key name");
        Key(value.get<std::string>());
    } else if (name == "type" || name == "compose") {
        if (!value.is_string()) throw Bad(name + " takes a text");
        Type(value.get<std::string>(), name == "compose");
    } else if (name == "pref") {
        Pref(value);
    } else if (name == "load") {
        if (!value.is_string() || !world_.SceneExists(value.get<std::string>())) throw Bad("no such scene");
        world_.LoadScene(value.get<std::string>());
        Frames(1);
    } else if (name == "pause") {
        if (!value.is_boolean()) throw Bad("pause takes true or false");
        world_.SetPaused(value.get<bool>());
    } else if (name == "quit") {
        world_.Quit();
    } else if (name == "dump") {
        if (!value.is_array()) throw Bad("dump takes a list of parts");
        std::vector<std::string> parts;
        for (const auto& part : value) {
            static const std::set<std::string> known = {"scene", "objects", "prefs", "log"};
            if (!part.is_string() || !known.count(part.get<std::string>())) throw Bad("unknown dump part");
            parts.push_back(part.get<std::string>());
        }
        out << StateDump::Build(parts).dump() << std::endl;
    } else if (name == "screenshot") {
        if (!value.is_string()) throw Bad("screenshot takes a file name");
        if (!screenshot_ || !screenshot_(value.get<std::string>())) throw Bad("the frame could not be written");
    } else {
        throw Bad("unknown command \"" + name + "\"");
    }
}

Vec2 HeadlessDriver::ReadPoint(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2 || !IsFloat(value[0]) || !IsFloat(value[1])) {
        throw Bad("a point is [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

Vec2 HeadlessDriver::ToScreen(Vec2 topLeft) const { return {topLeft.x, settings_.height - topLeft.y}; }

void HeadlessDriver::Pointer(const std::string& phase, Vec2 at) {
    static const std::map<std::string, Input::PointerEvent> phases = {
        {"down", Input::PointerEvent::Down}, {"move", Input::PointerEvent::Move}, {"up", Input::PointerEvent::Up}};
    auto it = phases.find(phase);
    if (it == phases.end()) throw Bad("pointer is down, move or up");
    Input::QueuePointer(it->second, ToScreen(at));
    Frames(1);
}

void HeadlessDriver::Stroke(const nlohmann::json& points) {
    if (!points.is_array() || points.empty()) throw Bad("stroke takes a list of points");
    std::vector<Vec2> path;
    for (const auto& p : points) path.push_back(ReadPoint(p));
    Pointer("down", path.front());
    for (size_t i = 1; i < path.size(); ++i) Pointer("move", path[i]);
    Pointer("up", path.back());
}

void HeadlessDriver::Click(const std::string& path) {
    GameObject* target = GameObject::Find(path);
    if (!target) throw Bad("no active object " + path);
    Vec2 centre;
    if (target->transform().isRect() && target->GetComponentInParent<Canvas>()) {
        centre = Canvas::ScreenRect(target->transform()).center();
    } else if (Camera* camera = Camera::main()) {
        centre = camera->WorldToScreenPoint(target->transform().position()).xy();
    } else {
        throw Bad("no camera to place " + path);
    }
    Vec2 topLeft{centre.x, settings_.height - centre.y};
    Pointer("down", topLeft);
    Pointer("up", topLeft);
}

void HeadlessDriver::Key(const std::string& name) {
    auto it = KeyNames().find(name);
    if (it == KeyNames().end()) throw Bad("unknown key " + name);
    Input::QueueKey(it->second);
    Frames(1);
}

void HeadlessDriver::Type(const std::string& text, bool composing) {
    if (!TextInput::Wanted()) throw Bad("no text field has the focus");
    if (composing) TextInput::QueueComposition(text, static_cast<int>(DecodeUtf8(text).size()));
    else TextInput::QueueText(text);
    Frames(1);
}

void HeadlessDriver::Pref(const nlohmann::json& write) {
    if (!write.is_object() || !write.contains("key") || !write["key"].is_string()) throw Bad("pref needs a key");
    std::string key = write["key"];
    if (write.contains("int")) {
        if (!IsIntegerIn(write["int"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            throw Bad("pref int takes a 32-bit integer");
        }
        PlayerPrefs::SetInt(key, write["int"].get<int>());
    } else if (write.contains("float")) {
        if (!IsFloat(write["float"])) throw Bad("pref float takes a number within the float range");
        PlayerPrefs::SetFloat(key, write["float"].get<float>());
    } else if (write.contains("string") && write["string"].is_string()) {
        PlayerPrefs::SetString(key, write["string"].get<std::string>());
    } else if (write.value("delete", false)) {
        PlayerPrefs::DeleteKey(key);
    } else {
        throw Bad("pref needs int, float, string or delete");
    }
}

}  // namespace engine
