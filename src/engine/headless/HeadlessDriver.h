#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/headless/ScriptCommand.h"
#include "engine/math/Vec2.h"

namespace engine {

class World;

// Runs the game without a window on the virtual clock and executes one JSON command per
// line (read by ScriptLine): wait, settle, frames, pointer, stroke, click, key, type, compose, pref,
// load, pause, quit, dump, screenshot.
// Pointer coordinates are screen pixels with (0, 0) at the top-left. Every pointer event is
// followed by one frame so that the game sees it.
class HeadlessDriver {
public:
    struct Settings {
        int width = 1080;
        int height = 1920;
        int fps = 60;
    };
    using ScreenshotWriter = std::function<bool(const std::string& file)>;

    HeadlessDriver(World& world, Settings settings) : world_(world), settings_(settings) {}

    void SetScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }

    // Returns the process exit status: 0 when every line ran, 2 for a bad line.
    int Run(std::istream& script, std::ostream& out, std::ostream& err);

    void Frames(int count);
    void WaitSeconds(double seconds);
    // Runs no frame, so the game clock stands still and no web request's time runs out: waits up
    // to that much real time until every request has its answer.
    void Settle(double realSeconds);

private:
    // Throws std::invalid_argument with a message for a command it cannot run here.
    void Execute(const ScriptCommand& command, std::ostream& out);
    void Pointer(Input::PointerEvent phase, Vec2 topLeftPosition);
    void Stroke(const std::vector<Vec2>& points);
    void Click(const std::string& path);
    void Key(KeyCode key);
    // Text for the focused field: committed, or shown as the IME's composition.
    void Type(const std::string& text, bool composing);
    void Load(const std::string& scene);
    void Screenshot(const std::string& file);
    static void Pref(const std::string& key, const ScriptCommand::PrefValue& value);
    Vec2 ToScreen(Vec2 topLeft) const;

    World& world_;
    Settings settings_;
    ScreenshotWriter screenshot_;
};

}  // namespace engine
