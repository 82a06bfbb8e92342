#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/drawing/Datas.h"
#include "game/drawing/DoodleClassifierBridge.h"
#include "game/drawing/RequestBodyText.h"
#include "recognizer/InkVector.h"

namespace {

// An ink of `samples` samples in strokes of 50, as a long drawing session leaves it.
std::shared_ptr<Ink> InkOf(int samples) {
    auto ink = std::make_shared<Ink>();
    for (int i = 0; i < samples; ++i) {
        if (i % 50 == 0) ink->emplace_back();
        InkStroke& stroke = ink->back();
        stroke[InkX].push_back(100 + i % 800);
        stroke[InkY].push_back(20 + (i * 7) % 900);
        stroke[InkTime].push_back(16 * i);
    }
    return ink;
}

// What the board does after each recorded move: the whole body as text.
void BM_FullBodyRebuild(benchmark::State& state) {
    auto ink = InkOf(int(state.range(0)));
    Datas datas = Datas::ForInk(ink);
    for (auto _ : state) {
        std::string json = datas.GetData().dump();
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_FullBodyRebuild)->Arg(100)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// What the board does: the kept text after one more sample, for an ink of that many samples.
void BM_KeptBodyAfterOneSample(benchmark::State& state) {
    const int samples = int(state.range(0));
    auto ink = InkOf(samples - 1);
    Datas datas = Datas::ForInk(ink);
    RequestBodyText body;
    body.Rebuild(datas);
    for (auto _ : state) {
        state.PauseTiming();
        auto full = InkOf(samples - 1);
        *ink = *full;
        body.Rebuild(datas);
        for (auto& list : ink->back()) list.push_back(123);
        state.ResumeTiming();
        benchmark::DoNotOptimize(body.Rebuild(datas));
    }
}
BENCHMARK(BM_KeptBodyAfterOneSample)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// A whole drawing of that many samples recorded move by move, the body kept after each.
void BM_KeptBodyWholeDrawing(benchmark::State& state) {
    const int samples = int(state.range(0));
    for (auto _ : state) {
        auto ink = std::make_shared<Ink>();
        Datas datas = Datas::ForInk(ink);
        RequestBodyText body;
        for (int i = 0; i < samples; ++i) {
            if (i % 50 == 0) ink->emplace_back();
            for (auto& list : ink->back()) list.push_back(i);
            benchmark::DoNotOptimize(body.Rebuild(datas));
        }
    }
    state.counters["per move"] = benchmark::Counter(
        double(samples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeptBodyWholeDrawing)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One classification as the board asks for it after a release: the input vector of a drawing
// of `strokes` circles, the inference on the worker and the answer back on this thread.
void BM_ClassifyAfterRelease(benchmark::State& state) {
    std::string answer;
    DoodleClassifierBridge bridge([&answer](const std::string& text) { answer = text; });
    if (!bridge.LoadModel(DoodleClassifierBridge::kModelAsset, DoodleClassifierBridge::kClassesAsset)) {
        state.SkipWithError("no recognizer model in the data folder");
        return;
    }
    recognizer::InkStrokes drawing;
    for (int s = 0; s < state.range(0); ++s) {
        auto& stroke = drawing.emplace_back();
        for (int i = 0; i <= 40; ++i) {
            const double a = i * 6.2831853 / 40;
            stroke.push_back({s * 1.5 + std::cos(a), std::sin(a) * (1 + 0.1 * s)});
        }
    }
    for (auto _ : state) {
        bridge.Infer(recognizer::InkVector::FromStrokes(drawing), 10);
        bridge.WaitUntilIdle();
        bridge.DeliverAnswers();
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_ClassifyAfterRelease)->Arg(1)->Arg(5)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
