/*
 * Parses one script line and checks it into a ScriptCommand. Read parses the JSON, and Command
 * picks the branch by the object's key and leaves points, prefs and dump lists to helpers. Each
 * value is tested for type and range before it is converted, because the conversions themselves
 * would wrap, cut or overflow without a word. Every refusal leaves as std::invalid_argument, so a
 * caller either gets a command ready to run or a message. A new command needs a branch or table
 * entry here and a case in HeadlessDriver::Execute.
 */
#include "engine/headless/ScriptLine.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Kind = ScriptCommand::Kind;

std::invalid_argument Bad(const std::string& why) { return std::invalid_argument(why); }

// A JSON integer within [low, high]; JSON keeps large positive integers unsigned.
bool IsIntegerIn(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
    // Must come before the signed test: is_number_integer is true for unsigned values too, and
    // 18446744073709551615 read as int64 would turn into -1.
    if (value.is_number_unsigned()) {
        // Only the upper limit is tested, since an unsigned value is at least zero and the callers
        // pass a low of zero or less. A negative high is ruled out first because its cast would
        // become a huge number.
        return high >= 0 && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
    }
    // A number written with a fraction is not an integer to JSON, so 3.0 is refused where 3
    // passes.
    return value.is_number_integer() && value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
}

// A JSON number that a float holds without turning infinite.
bool IsFloat(const nlohmann::json& value) {
    // Compared as double, before narrowing: 1e39 fits a double but exceeds the largest float,
    // about 3.4e38, so it is refused.
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// The names are matched exactly, in lower case, and "back" is a second name for Escape. The
// message for an unknown key in Command lists these names by hand, so change both together.
const std::map<std::string, KeyCode>& KeyNames() {
    static const std::map<std::string, KeyCode> names = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Escape}, {"enter", KeyCode::Enter},
        {"space", KeyCode::Space},   {"backspace", KeyCode::Backspace}, {"f11", KeyCode::F11},
        {"left", KeyCode::Left},     {"right", KeyCode::Right}, {"up", KeyCode::Up}, {"down", KeyCode::Down},
    };
    return names;
}

// Commands whose whole argument is one string. They share a single branch in Command, which stores
// the string in text whatever it means to the command.
const std::map<std::string, Kind>& TextCommands() {
    static const std::map<std::string, Kind> kinds = {{"click", Kind::Click},   {"type", Kind::Type},
                                                      {"compose", Kind::Compose}, {"load", Kind::Load},
                                                      {"screenshot", Kind::Screenshot}};
    return kinds;
}

Vec2 ReadPoint(const nlohmann::json& value) {
    // The order of the tests matters: indexing a const array is only valid once its type and size
    // are known.
    if (!value.is_array() || value.size() != 2 || !IsFloat(value[0]) || !IsFloat(value[1])) {
        throw Bad("a point is [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

// The one command with two keys. A size of 2 together with "pointer", which Command has already
// found, and "at" leaves no room for a third key, so a misspelt extra is refused.
ScriptCommand Pointer(const nlohmann::json& command) {
    static const std::map<std::string, Input::PointerEvent> phases = {
        {"down", Input::PointerEvent::Down}, {"move", Input::PointerEvent::Move}, {"up", Input::PointerEvent::Up}};
    if (command.size() != 2 || !command.contains("at") || !command["pointer"].is_string()) {
        throw Bad("pointer takes \"down\", \"move\" or \"up\" and \"at\": [x, y]");
    }
    const auto phase = phases.find(command["pointer"].get<std::string>());
    if (phase == phases.end()) throw Bad("pointer is down, move or up");
    ScriptCommand read{.kind = Kind::Pointer};
    read.phase = phase->second;
    read.points.push_back(ReadPoint(command["at"]));
    return read;
}

// The first of int, float and string that is found decides: with both "int": 1 and "float": 2 the
// integer is stored. For a delete, pref stays at std::monostate, which the driver reads as
// removing the key.
void ReadPref(const nlohmann::json& write, ScriptCommand& read) {
    if (!write.is_object() || !write.contains("key") || !write["key"].is_string()) throw Bad("pref needs a key");
    read.text = write["key"].get<std::string>();
    if (write.contains("int")) {
        if (!IsIntegerIn(write["int"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            throw Bad("pref int takes a 32-bit integer");
        }
        read.pref = write["int"].get<int>();
    } else if (write.contains("float")) {
        if (!IsFloat(write["float"])) throw Bad("pref float takes a number within the float range");
        read.pref = write["float"].get<float>();
    } else if (write.contains("string") && write["string"].is_string()) {
        read.pref = write["string"].get<std::string>();
    } else if (!write.contains("delete") || write["delete"] != true) {
        // Deleting must be asked for with the literal true; "delete": false or "delete": 1 ends
        // here.
        throw Bad("pref needs int, float, string or delete");
    }
}

void ReadDump(const nlohmann::json& value, ScriptCommand& read) {
    // Each name needs a matching branch in StateDump::Build, which skips names it does not know.
    static const std::set<std::string> known = {"scene", "objects", "prefs", "log", "clock"};
    if (!value.is_array()) throw Bad("dump takes a list of parts");
    for (const auto& part : value) {
        if (!part.is_string() || !known.count(part.get<std::string>())) throw Bad("unknown dump part");
        read.parts.push_back(part.get<std::string>());
    }
}

ScriptCommand Command(const nlohmann::json& command, int fps) {
    if (!command.is_object() || command.empty()) throw Bad("a command is a JSON object");
    // Handled before the one-key rule below, which a pointer command would fail.
    if (command.contains("pointer")) return Pointer(command);
    if (command.size() != 1) throw Bad("a command has one key");
    const std::string& name = command.begin().key();
    const nlohmann::json& value = command.begin().value();
    ScriptCommand read;
    if (const auto text = TextCommands().find(name); text != TextCommands().end()) {
        if (!value.is_string()) throw Bad(name + " takes a text");
        read.kind = text->second;
        read.text = value.get<std::string>();
    } else if (name == "wait") {
        // The frame limit turned into time at this rate: 1,000,000 frames at 60 fps are 16666.67
        // s, which the message shows cut to 16666. It also keeps the driver's frame count well
        // within an int.
        const double maxSeconds = double(ScriptLine::kMaxFramesPerCommand) / fps;
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= maxSeconds)) {
            throw Bad("wait takes seconds, from 0 to " + std::to_string(std::int64_t(maxSeconds)));
        }
        read.kind = Kind::Wait;
        read.seconds = value.get<double>();
    } else if (name == "settle") {
        // Bounded by a fixed time rather than by frames, since settling runs none.
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= ScriptLine::kMaxSettleSeconds)) {
            throw Bad("settle takes seconds of real time, from 0 to " + std::to_string(std::int64_t(ScriptLine::kMaxSettleSeconds)));
        }
        read.kind = Kind::Settle;
        read.seconds = value.get<double>();
    } else if (name == "frames") {
        if (!IsIntegerIn(value, 0, ScriptLine::kMaxFramesPerCommand)) {
            throw Bad("frames takes a count, from 0 to " + std::to_string(ScriptLine::kMaxFramesPerCommand));
        }
        read.kind = Kind::Frames;
        read.frames = value.get<int>();
    } else if (name == "stroke") {
        // The empty list is refused here because the driver takes the first and last point without
        // looking.
        if (!value.is_array() || value.empty()) throw Bad("stroke takes a list of points");
        read.kind = Kind::Stroke;
        for (const auto& point : value) read.points.push_back(ReadPoint(point));
    } else if (name == "key") {
        // A value that is not a string is sent to end(), so it gets the same message as an unknown
        // name.
        const auto key = value.is_string() ? KeyNames().find(value.get<std::string>()) : KeyNames().end();
        if (key == KeyNames().end()) {
            throw Bad("key takes escape, back, enter, space, backspace, f11, left, right, up or down");
        }
        read.kind = Kind::Key;
        read.key = key->second;
    } else if (name == "pref") {
        read.kind = Kind::Pref;
        ReadPref(value, read);
    } else if (name == "pause") {
        if (!value.is_boolean()) throw Bad("pause takes true or false");
        read.kind = Kind::Pause;
        read.paused = value.get<bool>();
    } else if (name == "quit") {
        // The value beside "quit" is not looked at, but the key must have one for the line to be
        // valid JSON.
        read.kind = Kind::Quit;
    } else if (name == "dump") {
        read.kind = Kind::Dump;
        ReadDump(value, read);
    } else {
        throw Bad("unknown command \"" + name + "\"");
    }
    return read;
}

}  // namespace

ScriptCommand ScriptLine::Read(std::string_view line, int fps) {
    try {
        return Command(nlohmann::json::parse(line), fps);
    } catch (const nlohmann::json::exception& wrong) {
        // The parser's own exceptions are not std::invalid_argument, so they are converted to keep
        // the promise made in the header. Those thrown by Command pass through unchanged.
        throw Bad(wrong.what());
    }
}

}  // namespace engine
