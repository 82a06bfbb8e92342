#include "engine/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A frame longer than this (a dragged window, a debugger stop) counts as this long.
constexpr double kLongestFrameSeconds = 0.25;

KeyCode KeyFrom(SDL_Keycode key, SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return KeyCode::None;
    }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("no window: {}", SDL_GetError());
        return nullptr;
    }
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
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer->sdl(), &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("window renderer {}{}", info.name, vsync ? " with vsync" : "");
    auto result = std::unique_ptr<GameWindow>(new GameWindow(window, std::move(renderer), vsync));
    result->fullscreen_ = options.fullscreen;
    return result;
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<Renderer> renderer, bool vsync)
    : window_(window), renderer_(std::move(renderer)), vsync_(vsync) {
    UpdateScreenSize();
    lastCounter_ = SDL_GetPerformanceCounter();
}

GameWindow::~GameWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::UpdateScreenSize() {
    renderer_->RefreshOutputSize();
    drawableWidth_ = renderer_->width();
    drawableHeight_ = renderer_->height();
    Input::SetScreenSize(drawableWidth_, drawableHeight_);
}

Vec2 GameWindow::FromWindowPoint(int x, int y) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    float sx = float(drawableWidth_) / std::max(windowWidth, 1), sy = float(drawableHeight_) / std::max(windowHeight, 1);
    return {x * sx, drawableHeight_ - y * sy};
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

void GameWindow::HandleWindowEvent(const SDL_Event& event, World& world) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: world.Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!world.paused()) world.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (world.paused()) world.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        default: break;
    }
}

void GameWindow::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    Vec2 position{f.x * drawableWidth_, (1 - f.y) * drawableHeight_};
    int64_t sdlId = f.fingerId;
    if (event.type == SDL_FINGERDOWN) fingers_[sdlId] = nextFingerId_++;
    auto it = fingers_.find(sdlId);
    if (it == fingers_.end()) return;
    TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                       : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    Input::QueueTouch({it->second, position, phase});
    // The first finger down is the pointer until it lifts.
    if (event.type == SDL_FINGERDOWN && pointerFinger_ < 0) pointerFinger_ = sdlId;
    if (sdlId == pointerFinger_) {
        Input::PointerEvent pointer = phase == TouchPhase::Began   ? Input::PointerEvent::Down
                                      : phase == TouchPhase::Ended ? Input::PointerEvent::Up
                                                                   : Input::PointerEvent::Move;
        Input::QueuePointer(pointer, position);
        if (phase == TouchPhase::Ended) pointerFinger_ = -1;
    }
    if (phase == TouchPhase::Ended) fingers_.erase(it);
    if (fingers_.empty()) nextFingerId_ = 0;
}

void GameWindow::PumpEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: world.Quit(); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(event, world); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; their mouse copies are ignored.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                Input::QueuePointer(event.type == SDL_MOUSEBUTTONDOWN ? Input::PointerEvent::Down : Input::PointerEvent::Up,
                                    FromWindowPoint(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointer(Input::PointerEvent::Move, FromWindowPoint(event.motion.x, event.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: HandleFinger(event); break;
            case SDL_KEYDOWN: {
                if (event.key.repeat) break;
                KeyCode key = KeyFrom(event.key.keysym.sym, event.key.keysym.scancode);
                if (key == KeyCode::F11) ToggleFullscreen();
                if (key != KeyCode::None) Input::QueueKey(key);
                break;
            }
            default: break;
        }
    }
}

void GameWindow::RunFrame(World& world) {
    uint64_t now = SDL_GetPerformanceCounter();
    lastFrameSeconds_ = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    PumpEvents(world);
    world.Tick(std::min(lastFrameSeconds_, kLongestFrameSeconds));
    renderer_->RenderFrame(world);
    renderer_->Present();
    Pace(world, now);
}

void GameWindow::Pace(World& world, uint64_t frameStart) {
    if (vsync_ || world.targetFrameRate() <= 0) return;
    double target = 1.0 / world.targetFrameRate();
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
}

void GameWindow::Run(World& world) {
    lastCounter_ = SDL_GetPerformanceCounter();
    while (!world.quitRequested()) RunFrame(world);
}

}  // namespace engine
