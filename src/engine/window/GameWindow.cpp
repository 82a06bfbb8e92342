/*
 * Owns the SDL window and its renderer and drives the game loop. Each frame measures the time
 * since the previous one, handles the waiting events, steps the world, draws if something changed
 * and then sleeps off the rest of the frame. The event translator turns SDL events into input and
 * answers with an action for the window, which PumpEvents carries out. Size changes go through
 * UpdateScreenSize, so that renderer, translator and Input agree on the same pixels.
 */
#include "engine/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// A frame longer than this (a dragged window, a debugger stop) counts as this long.
constexpr double kLongestFrameSeconds = 0.25;
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("no window: {}", SDL_GetError());
        return nullptr;
    }
    // Set before any texture exists, because SDL reads this hint when a texture is created; "1"
    // asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        Log::Error("no window: {}", SDL_GetError());
        return nullptr;
    }
    auto renderer = Renderer::CreateForWindow(window, options.vsync);
    // No GameWindow owns the window yet, so it has to be destroyed by hand here.
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer->sdl(), &info);
    // Asks what the renderer really got, which may differ from the option.
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("window renderer {}{}", info.name, vsync ? " with vsync" : "");
    auto result = std::unique_ptr<GameWindow>(new GameWindow(window, std::move(renderer)));
    result->fullscreen_ = options.fullscreen;
    return result;
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<Renderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {
    UpdateScreenSize();
    lastCounter_ = SDL_GetPerformanceCounter();
    // The platform's text input (and IME) runs only while a text field is focused.
    SDL_StopTextInput();
    Clipboard::Install({[] {
                            char* text = SDL_GetClipboardText();
                            // SDL hands over a buffer that must be released with SDL_free, so the
                            // text is copied first; null becomes an empty string.
                            std::string copy = text ? text : "";
                            SDL_free(text);
                            return copy;
                        },
                        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
}

// The order matters: the clipboard functions call SDL, and the renderer draws into the window, so
// both go before the window and the video subsystem.
GameWindow::~GameWindow() {
    Clipboard::Uninstall();
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On a high-DPI display the drawable has more pixels than the window has points. The translator
// needs both sizes to convert mouse positions, while Input works in drawable pixels alone.
void GameWindow::UpdateScreenSize() {
    renderer_->RefreshOutputSize();
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    events_.SetSizes(renderer_->width(), renderer_->height(), windowWidth, windowHeight);
    Input::SetScreenSize(renderer_->width(), renderer_->height());
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

void GameWindow::SyncTextInput() {
    const bool wanted = TextInput::Wanted();
    if (wanted) {
        // The IME's candidates open next to the caret: window points, y down.
        const Rect caret = TextInput::CaretRect();
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        const float sx = float(windowWidth) / std::max(1, renderer_->width());
        const float sy = float(windowHeight) / std::max(1, renderer_->height());
        // Scales to points and flips y: with a drawable height of 1920, a window height of 960 and
        // a caret 40 high at y 100, the top is (1920 - 100 - 40) * 0.5 = 890.
        SDL_Rect rect{int(caret.x * sx), int((renderer_->height() - caret.y - caret.height) * sy), int(caret.width * sx),
                      int(caret.height * sy)};
        SDL_SetTextInputRect(&rect);
    }
    // The caret rectangle is refreshed on each call because the caret moves, but text input is
    // started or stopped only when the wish changes.
    if (wanted == textInputOn_) return;
    textInputOn_ = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void GameWindow::PumpEvents(World& world) {
    SyncTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (events_.Handle(event, world)) {
            case WindowEventTranslator::WindowAction::Resized: UpdateScreenSize(); break;
            case WindowEventTranslator::WindowAction::Redraw: renderer_->Invalidate(); break;
            case WindowEventTranslator::WindowAction::ToggleFullscreen: ToggleFullscreen(); break;
            case WindowEventTranslator::WindowAction::None: break;
        }
    }
}

void GameWindow::RunFrame(World& world) {
    uint64_t now = SDL_GetPerformanceCounter();
    // Measured from frame start to frame start, so it includes the sleep at the end of the
    // previous frame.
    lastFrameSeconds_ = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // Events come before the step, so that input which has already arrived is queued when the
    // world ticks.
    PumpEvents(world);
    // After a stall of 3 seconds the world advances by 0.25, while lastFrameSeconds() still
    // reports 3.
    world.Tick(std::min(lastFrameSeconds_, kLongestFrameSeconds));
    // A frame equal to the one on screen is neither drawn nor presented.
    if (renderer_->RenderFrame(world)) renderer_->Present();
    Pace(world, now);
}

void GameWindow::Pace(World& world, uint64_t frameStart) {
    // Vsync does not always wait (a frame not presented, a hidden or minimised window, a
    // display without it): sleep whatever is left of the frame at the target rate.
    if (world.targetFrameRate() <= 0) return;
    double target = 1.0 / world.targetFrameRate();
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    // At 60 frames a second with 10 ms spent, 6.67 ms are left and the cast cuts this to a delay
    // of 6. The comparison also keeps a negative rest from reaching the unsigned cast.
    if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
}

void GameWindow::Run(World& world) {
    // Restarts the measurement, so the time between opening the window and the first frame is not
    // counted as a frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    while (!world.quitRequested()) RunFrame(world);
}

}  // namespace engine
