// The play screen against its frame budgets: the busiest frame of the success sequence and of
// the win popup's opening (update + software render) and a frame with nothing moving. Each
// figure is the benchmark's time (manual time); docs/performance.md lists the budgets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ChapterBenchScreen.h"
#include "FrameTiming.h"

namespace {

using bench::TimedFrame;

struct WinTimings {
    std::vector<double> sequence;  // from the match to the frame before the popup
    double popupFirst = 0;         // the frame in which the popup opens
    std::vector<double> popup;     // the popup's opening after that
};

// A fresh chapter screen wins its level; every frame is timed.
WinTimings PlayWin(int width, int height) {
    ChapterBenchScreen chapter(width, height);
    auto renderer = engine::Renderer::CreateSoftware(width, height);
    // A second of the level on screen before the match, as while the player draws.
    for (int i = 0; i < 60; ++i) TimedFrame(*chapter.world, *renderer);
    chapter.screen().SetDoneCheck();
    WinTimings timings;
    while (static_cast<int>(timings.sequence.size()) < ChapterBenchScreen::kWinFrameLimit) {
        const double seconds = TimedFrame(*chapter.world, *renderer);
        if (chapter.PopupShown()) {
            timings.popupFirst = seconds;
            break;
        }
        timings.sequence.push_back(seconds);
    }
    for (double t = 0; t < ChapterBenchScreen::kPopupOpeningSeconds; t += ChapterBenchScreen::kFrame) {
        timings.popup.push_back(TimedFrame(*chapter.world, *renderer));
    }
    return timings;
}

using bench::Largest;
using bench::Median;
using bench::SetSizeLabel;

// Which frame after the match was the busiest (the cross-fade starts at about the 75th).
size_t BusiestFrame(const std::vector<double>& frames) {
    return size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());
}

// Budget: <= 8 ms at 1080x1920, <= 3 ms at 540x960.
void BM_SuccessSequenceBusiestFrame(benchmark::State& state) {
    double mean = 0;
    for (auto _ : state) {
        const WinTimings timings = PlayWin(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.SetIterationTime(Largest(timings.sequence));
        state.counters["sequenceFrames"] = static_cast<double>(timings.sequence.size());
        state.counters["busiestFrame"] = static_cast<double>(BusiestFrame(timings.sequence));
        for (double s : timings.sequence) mean += s / static_cast<double>(timings.sequence.size());
    }
    state.counters["meanFrameMs"] = 1000 * mean / static_cast<double>(state.iterations());
    SetSizeLabel(state);
}
BENCHMARK(BM_SuccessSequenceBusiestFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Budget: as the success sequence; and the first frame no slower than an ordinary one.
void BM_WinPopupOpeningBusiestFrame(benchmark::State& state) {
    double first = 0, ordinary = 0;
    for (auto _ : state) {
        const WinTimings timings = PlayWin(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.SetIterationTime(std::max(timings.popupFirst, Largest(timings.popup)));
        first += timings.popupFirst;
        ordinary += Median(timings.popup);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["firstFrameMs"] = 1000 * first / iterations;
    state.counters["ordinaryFrameMs"] = 1000 * ordinary / iterations;
    SetSizeLabel(state);
}
BENCHMARK(BM_WinPopupOpeningBusiestFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The chapter screen with nothing moving: what each frame of an idle window costs the main
// thread. coreShareAt60fps is the part of one core that costs at 60 frames a second.
void BM_IdleScreenFrame(benchmark::State& state) {
    ChapterBenchScreen chapter;
    auto renderer = engine::Renderer::CreateSoftware(1080, 1920);
    for (int i = 0; i < 180; ++i) TimedFrame(*chapter.world, *renderer);  // everything settles
    double total = 0;
    for (auto _ : state) {
        const double seconds = TimedFrame(*chapter.world, *renderer);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["coreShareAt60fps"] = 60 * total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
