#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/core/SectionSettings.h"
#include "game/drawing/LineCreator.h"
#include "game/online/TimeUp.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// One frame of the game (update and software render) while the bosses draw and the player
// draws a stroke across the board.
void BM_OnlineFrame(benchmark::State& state) {
    // Ten seconds into a game: the three bosses are drawing.
    BenchScene online(SectionSettings::GamePlay, 600);
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*online.world);
    using Pointer = engine::Input::PointerEvent;
    float x = 200;
    engine::Input::QueuePointer(Pointer::Down, {x, 500});
    for (auto _ : state) {
        TimeUp::instance()->timeRemaining = 60;  // the game never ends
        x += 3;
        if (x > 880) {
            // A new stroke on a clean board, so that the frame's cost does not grow with the run.
            engine::Input::QueuePointer(Pointer::Up, {880, 500});
            LineCreator::instance()->DestroyChild();
            x = 200;
            engine::Input::QueuePointer(Pointer::Down, {x, 500});
        }
        engine::Input::QueuePointer(Pointer::Move, {x, 500 + static_cast<float>(static_cast<int>(x) % 60)});
        online.world->Tick(1.0 / 60);
        renderer->RenderFrame(*online.world);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_OnlineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
