// Feeds arbitrary text to the headless driver's reading of a script line (--script). The first
// byte sets the frame rate (1 to 256 frames a second, as --fps would), the rest is the line.
// The line is refused with a reason, or read into a command whose values the driver can carry
// out: finite points, at most a million frames, a known key, known dump parts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/headless/ScriptLine.h"

namespace {

using engine::ScriptCommand;
using engine::ScriptLine;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Finite(engine::Vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

void Check(const ScriptCommand& command, int fps) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
            Require(command.seconds >= 0 && std::ceil(command.seconds * fps - 1e-9) <= ScriptLine::kMaxFramesPerCommand);
            break;
        case Kind::Frames: Require(command.frames >= 0 && command.frames <= ScriptLine::kMaxFramesPerCommand); break;
        case Kind::Pointer: Require(command.points.size() == 1 && Finite(command.points[0])); break;
        case Kind::Stroke:
            Require(!command.points.empty());
            for (const engine::Vec2 point : command.points) Require(Finite(point));
            break;
        case Kind::Key: Require(command.key != engine::KeyCode::None); break;
        case Kind::Pref:
            if (const float* real = std::get_if<float>(&command.pref)) Require(std::isfinite(*real));
            break;
        case Kind::Dump:
            for (const std::string& part : command.parts) {
                Require(part == "scene" || part == "objects" || part == "prefs" || part == "log");
            }
            break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int fps = 1 + data[0];
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        Check(ScriptLine::Read(line, fps), fps);
    } catch (const std::invalid_argument& refused) {
        Require(std::string_view(refused.what()).size() > 0);
    }
    return 0;
}
