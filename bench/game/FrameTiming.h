#pragma once
// Measuring frames as the game runs them (update, then software render), shared by every
// frame benchmark: one timed frame, one frame a benchmark iteration, and the figures of a
// run of frames.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bench {

constexpr double kFrameSeconds = 1.0 / 60;
// Frame benchmarks of a screen that keeps moving (samples drawing, bosses drawing) time this many
// frames, two seconds of game, whatever the minimum time asked: every run times the same frames.
constexpr int kSteadyFrames = 120;

// The CPU time the calling thread has used: unlike the wall clock, it does not count the
// moments a loaded machine gives the core to others.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One frame: the update, then the software render; its wall time, and the main thread's CPU
// time in `cpuSeconds` when asked. Not inlined, so that callgrind can count each call
// (--toggle-collect='bench::TimedFrame*').
[[gnu::noinline]] inline double TimedFrame(engine::World& world, engine::Renderer& renderer,
                                           double* cpuSeconds = nullptr) {
    const double cpuStart = cpuSeconds ? ThreadCpuSeconds() : 0;
    const auto start = std::chrono::steady_clock::now();
    world.Tick(kFrameSeconds);
    renderer.RenderFrame(world);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (cpuSeconds) *cpuSeconds = ThreadCpuSeconds() - cpuStart;
    return wall;
}

// One frame a benchmark iteration on a software target of that size, after a first frame
// drawn unmeasured; `beforeFrame` runs before each (the player's input, keeping a game going).
template <class BeforeFrame>
void MeasureFrames(engine::World& world, benchmark::State& state, int width, int height, BeforeFrame beforeFrame) {
    auto renderer = engine::Renderer::CreateSoftware(width, height);
    renderer->RenderFrame(world);
    for (auto _ : state) {
        beforeFrame();
        TimedFrame(world, *renderer);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}

inline void MeasureFrames(engine::World& world, benchmark::State& state, int width = 1080, int height = 1920) {
    MeasureFrames(world, state, width, height, [] {});
}

inline double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

inline double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// "1080x1920" from a benchmark's first two arguments.
inline void SetSizeLabel(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}

}  // namespace bench
