#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/window/WindowEventTranslator.h"

struct SDL_Window;

namespace engine {

class Renderer;
class World;

// The desktop window: portrait, resizable, high-DPI aware. Its event pump feeds the
// engine's Input (pointer, touches, keys) in drawable pixels with y up, and the world's
// application events: closing quits, losing focus or minimising pauses. F11 toggles
// full screen. A frame that would show what is already on screen is not drawn or presented;
// frames are paced to the world's target frame rate by sleeping what vsync has not waited.
class GameWindow {
public:
    struct Options {
        std::string title = "Doodle Atlas";
        int width = 540;
        int height = 960;
        bool vsync = true;
        bool fullscreen = false;
    };

    // Null when no window can be opened (no display); the reason is logged.
    static std::unique_ptr<GameWindow> Open(const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles every waiting event.
    void PumpEvents(World& world);
    // One frame: events, the world's step with the measured frame time, drawing, pacing.
    void RunFrame(World& world);
    // Frames until the world asks to quit.
    void Run(World& world);

    void ToggleFullscreen();
    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_; }
    // Seconds the last frame took, measured.
    double lastFrameSeconds() const { return lastFrameSeconds_; }

private:
    void SyncTextInput();
    GameWindow(SDL_Window* window, std::unique_ptr<Renderer> renderer);
    void UpdateScreenSize();
    void Pace(World& world, uint64_t frameStart);

    SDL_Window* window_;
    std::unique_ptr<Renderer> renderer_;
    bool fullscreen_ = false;
    bool textInputOn_ = false;
    WindowEventTranslator events_;
    uint64_t lastCounter_ = 0;
    double lastFrameSeconds_ = 0;
};

}  // namespace engine
