// The windowed game's frame on the accelerated renderer: the main thread's CPU time for one
// frame of a win (update, draw calls, present) on a 540x960 window. Budget: under 2 ms.
// It needs a display: `./doodle bench` runs it under Xvfb (with Mesa's software GL) when
// there is none and xvfb-run is installed; otherwise it is not registered at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ChapterBenchScreen.h"
#include "FrameTiming.h"
#include "engine/render/Renderer.h"
#include "engine/window/GameWindow.h"

namespace {

using bench::ThreadCpuSeconds;

void BM_WindowFrameCpu(benchmark::State& state) {
    engine::GameWindow::Options options;
    options.title = "Doodle Atlas benchmark";
    options.vsync = false;
    auto window = engine::GameWindow::Open(options);
    if (!window) return state.SkipWithError("no window could be opened");
    ChapterBenchScreen chapter(options.width, options.height);
    engine::Renderer& renderer = window->renderer();
    auto frame = [&] {
        window->PumpEvents(*chapter.world);
        chapter.world->Tick(ChapterBenchScreen::kFrame);
        if (renderer.RenderFrame(*chapter.world)) renderer.Present();
    };
    for (int i = 0; i < 60; ++i) frame();  // the level on screen, its pictures made
    chapter.screen().SetDoneCheck();
    double busiest = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        frame();
        const double seconds = ThreadCpuSeconds() - start;
        busiest = std::max(busiest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["busiestFrameMs"] = 1000 * busiest;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.sdl(), &info);
    state.SetLabel(info.name ? info.name : "");
}

// Registered only where a window can open, so that a run without a display skips it cleanly.
const bool kRegistered = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    // The success sequence and the popup's opening: about seven seconds of frames.
    benchmark::RegisterBenchmark("BM_WindowFrameCpu", BM_WindowFrameCpu)
        ->Iterations(420)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
