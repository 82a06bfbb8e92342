#include <benchmark/benchmark.h>

#include <memory>

#include "ChapterBenchScreen.h"
#include "FrameTiming.h"
#include "engine/render/Renderer.h"
#include "game/chapter/LevelManager.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
using ChapterScreen = ChapterBenchScreen;

// One frame while the success effect flies, the object fades in and the picture changes.
void BM_SuccessSequenceFrame(benchmark::State& state) {
    ChapterScreen chapter;
    chapter.screen().SetDoneCheck();
    // The sequence never reaches the win.
    bench::MeasureFrames(*chapter.world, state, kWidth, kHeight, [&] { chapter.screen().time = 0; });
}
BENCHMARK(BM_SuccessSequenceFrame)->Unit(benchmark::kMillisecond);

// Removing one picture and building the next, up to the end of that frame.
void BM_LevelChange(benchmark::State& state) {
    ChapterScreen chapter;
    auto& levels = LevelMode::LevelManager::instance()->levels;
    size_t next = 1;
    for (auto _ : state) {
        chapter.screen().NextToSpecialLevel(levels[next]);
        chapter.world->Tick(1.0 / 60);
        next = (next + 1) % levels.size();
    }
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMillisecond);

// The same, with the first frame of the new picture drawn (its pictures drawn the first time).
void BM_LevelChangeAndFirstFrame(benchmark::State& state) {
    ChapterScreen chapter;
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    auto& levels = LevelMode::LevelManager::instance()->levels;
    size_t next = 1;
    for (auto _ : state) {
        chapter.screen().NextToSpecialLevel(levels[next]);
        chapter.world->Tick(1.0 / 60);
        renderer->RenderFrame(*chapter.world);
        next = (next + 1) % levels.size();
    }
}
BENCHMARK(BM_LevelChangeAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
