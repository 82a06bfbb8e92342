/*
 * Plays a script against the world, stepping the game by fixed frames. Run reads a line,
 * ScriptLine checks it into a ScriptCommand, and Execute hands it to the method for its kind.
 * Those methods rely on that checking, for instance that a stroke has a point. Input is queued
 * first and a frame run after it, so the order of the two calls must stay. A method that cannot do
 * its work throws, and Run turns the exception into a message and an exit status.
 */
#include "engine/headless/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/headless/ScriptLine.h"
#include "engine/headless/StateDump.h"
#include "engine/input/TextInput.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::invalid_argument Bad(const std::string& why) { return std::invalid_argument(why); }
}  // namespace

int HeadlessDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // Blank lines are skipped after counting, so the numbers in error messages match the
        // script.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            Execute(ScriptLine::Read(line, settings_.fps), out);
        } catch (const std::exception& e) {
            // The first failing line ends the run: what earlier lines did stands, and later ones
            // are not read.
            err << "script line " << number << ": " << e.what() << ": " << line << std::endl;
            return 2;
        }
        if (world_.quitRequested()) break;
    }
    return 0;
}

void HeadlessDriver::Frames(int count) {
    // Each tick advances the game by 1/fps however long it takes to compute: at 60 fps, 90 frames
    // are 1.5 seconds of game time. A quit request cuts the count short.
    for (int i = 0; i < count && !world_.quitRequested(); ++i) world_.Tick(1.0 / settings_.fps);
}

void HeadlessDriver::WaitSeconds(double seconds) {
    // Rounds up so that at least the asked time passes: 0.51 s at 60 fps is 30.6, hence 31 frames.
    // The tiny subtraction keeps a product that rounding left just above a whole number from
    // costing one more frame.
    Frames(static_cast<int>(std::ceil(seconds * settings_.fps - 1e-9)));
}

void HeadlessDriver::Settle(double realSeconds) {
    // The wait is cut to whole milliseconds: 0.0015 s becomes 1 ms.
    WebClient::Shared().FinishPendingRequests(std::chrono::milliseconds(static_cast<std::int64_t>(realSeconds * 1000)));
}

void HeadlessDriver::Execute(const ScriptCommand& command, std::ostream& out) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait: WaitSeconds(command.seconds); break;
        case Kind::Settle: Settle(command.seconds); break;
        case Kind::Frames: Frames(command.frames); break;
        case Kind::Pointer: Pointer(command.phase, command.points.front()); break;
        case Kind::Stroke: Stroke(command.points); break;
        case Kind::Click: Click(command.text); break;
        case Kind::Key: Key(command.key); break;
        case Kind::Type:
        case Kind::Compose: Type(command.text, command.kind == Kind::Compose); break;
        case Kind::Pref: Pref(command.text, command.pref); break;
        case Kind::Load: Load(command.text); break;
        case Kind::Pause: world_.SetPaused(command.paused); break;
        case Kind::Quit: world_.Quit(); break;
        case Kind::Dump: out << StateDump::Build(command.parts).dump() << std::endl; break;
        case Kind::Screenshot: Screenshot(command.text); break;
    }
}

// Input counts y from the bottom: with a height of 1920, y 100 from the top becomes 1820.
Vec2 HeadlessDriver::ToScreen(Vec2 topLeft) const { return {topLeft.x, settings_.height - topLeft.y}; }

void HeadlessDriver::Pointer(Input::PointerEvent phase, Vec2 at) {
    Input::QueuePointer(phase, ToScreen(at));
    Frames(1);
}

// Each event gets its own frame, so three points take four: Down, Move, Move, then Up at the last
// point again. One point is a press and release in place. The path must not be empty.
void HeadlessDriver::Stroke(const std::vector<Vec2>& path) {
    Pointer(Input::PointerEvent::Down, path.front());
    for (size_t i = 1; i < path.size(); ++i) Pointer(Input::PointerEvent::Move, path[i]);
    Pointer(Input::PointerEvent::Up, path.back());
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
    // Back to top-left coordinates, because Pointer flips y again through ToScreen.
    Vec2 topLeft{centre.x, settings_.height - centre.y};
    Pointer(Input::PointerEvent::Down, topLeft);
    Pointer(Input::PointerEvent::Up, topLeft);
}

void HeadlessDriver::Key(KeyCode key) {
    Input::QueueKey(key);
    Frames(1);
}

void HeadlessDriver::Type(const std::string& text, bool composing) {
    if (!TextInput::Wanted()) throw Bad("no text field has the focus");
    // The length passed along counts decoded characters, not bytes.
    if (composing) TextInput::QueueComposition(text, static_cast<int>(DecodeUtf8(text).size()));
    else TextInput::QueueText(text);
    Frames(1);
}

void HeadlessDriver::Load(const std::string& scene) {
    // Checked first, so a wrong name fails the line before any scene is loaded.
    if (!world_.SceneExists(scene)) throw Bad("no such scene");
    world_.LoadScene(scene);
    Frames(1);
}

void HeadlessDriver::Screenshot(const std::string& file) {
    // The writer is tested before the call because calling an empty std::function throws an
    // exception of its own.
    if (!screenshot_ || !screenshot_(file)) throw Bad("the frame could not be written");
}

void HeadlessDriver::Pref(const std::string& key, const ScriptCommand::PrefValue& value) {
    // get_if gives null for an alternative that is not held, so exactly one branch runs; an empty
    // variant reaches the delete.
    if (const int* number = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *number);
    else if (const float* real = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *real);
    else if (const std::string* text = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *text);
    else PlayerPrefs::DeleteKey(key);
}

}  // namespace engine
