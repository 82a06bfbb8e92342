#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "engine/input/Input.h"
#include "FrameTiming.h"
#include "game/core/SectionSettings.h"
#include "game/drawing/LineCreator.h"
#include "game/online/TimeUp.h"

namespace {

// One frame of the game (update and software render) while the bosses draw and the player
// draws a stroke across the board.
void BM_OnlineFrame(benchmark::State& state) {
    // Ten seconds into a game: the three bosses are drawing.
    BenchScene online(SectionSettings::GamePlay, 600);
    using Pointer = engine::Input::PointerEvent;
    float x = 200;
    engine::Input::QueuePointer(Pointer::Down, {x, 500});
    bench::MeasureFrames(*online.world, state, 1080, 1920, [&] {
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
    });
}
BENCHMARK(BM_OnlineFrame)->Iterations(bench::kSteadyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
