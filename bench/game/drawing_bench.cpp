#include <benchmark/benchmark.h>

#include <memory>

#include "game/drawing/Datas.h"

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

}  // namespace
