// Speed of the doodle recognizer: one classification (vector in, names out)
// with median and 99th percentile over a few hundred player-like drawings made
// from the committed fixtures, the model load, the input vector itself, and
// the network's matrix kernels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "recognizer/BoardTrace.h"
#include "recognizer/DoodleClassifier.h"
#include "recognizer/Gemm.h"
#include "recognizer/HalfFloat.h"
#include "recognizer/InkVector.h"

namespace {

using namespace recognizer;

// These paths are relative, so the benchmark has to be started from the directory that holds
// data/recognizer.
constexpr const char* kModel = "data/recognizer/doodle_model.bin";
constexpr const char* kClasses = "data/recognizer/classes.txt";
constexpr const char* kFixtures = "data/recognizer/fixtures.jsonl";

// The fixture drawings (canvas units, y down), each replayed many times as a
// player's pointer would draw it on the board.
std::vector<InkStrokes> BoardDrawings(int count) {
    std::vector<InkStrokes> canvas;
    std::ifstream in(kFixtures);
    std::string line;
    // One JSON record a line; a line that is not valid JSON, a blank one too, makes parse throw.
    while (std::getline(in, line)) {
        const auto record = nlohmann::json::parse(line);
        InkStrokes strokes;
        for (const auto& stroke : record["drawing"]) {
            InkStroke points;
            // A stroke keeps its x values in [0] and its y values in [1]: [[0, 10], [5, 6]]
            // becomes the points (0, 5) and (10, 6). The x list sets the length, so the y list
            // must be at least as long.
            for (size_t i = 0; i < stroke[0].size(); ++i)
                points.push_back({stroke[0][i].get<double>(), stroke[1][i].get<double>()});
            strokes.push_back(points);
        }
        canvas.push_back(strokes);
    }
    std::vector<InkStrokes> board;
    // The fixed seed starts every call from the same random state, so that runs can be compared
    // with each other.
    std::mt19937_64 random(42);
    // Goes round the fixtures until there are `count` drawings: with 100 fixtures, drawing 100
    // starts from the first one again. The test for empty comes before the modulo, which would
    // otherwise divide by zero.
    for (int i = 0; i < count && !canvas.empty(); ++i)
        board.push_back(BoardTrace::Replay(canvas[i % canvas.size()], TraceVariation{}, random));
    return board;
}

// Sorts the caller's samples in place and picks by index, without interpolating: 1500 samples give
// indices 750 and 1485, while the 20 of BM_LoadModel give 10 and 19, so there the 99th percentile
// is simply the slowest load.
void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_Classify(benchmark::State& state) {
    const ClassifierLoad load = DoodleClassifier::Load(kModel, kClasses);
    if (!load) return state.SkipWithError(load.error.c_str());
    std::vector<std::vector<double>> vectors;
    // The vectors are ready before the timed loop, so building them does not count as classifying.
    for (const InkStrokes& drawing : BoardDrawings(300)) vectors.push_back(InkVector::FromStrokes(drawing));
    std::vector<double> micros;
    size_t next = 0;
    for (auto _ : state) {
        // The library reports a mean over the iterations, so the percentiles need a clock reading
        // around each call. The sample is stored after the second reading, which keeps the
        // vector's growth out of it.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(load.classifier->Classify(vectors[next++ % vectors.size()], 10));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, micros);
}
// A fixed count keeps the percentiles comparable between runs: 1500 samples leave 14 above the one
// reported as the 99th.
BENCHMARK(BM_Classify)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// Drawings classified together (1, 2 or 4 at once; the service pairs them): the time a
// drawing, against BM_Classify's one by one.
void BM_ClassifyBatch(benchmark::State& state) {
    const ClassifierLoad load = DoodleClassifier::Load(kModel, kClasses);
    if (!load) return state.SkipWithError(load.error.c_str());
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<std::vector<double>> vectors;
    for (const InkStrokes& drawing : BoardDrawings(300)) vectors.push_back(InkVector::FromStrokes(drawing));
    size_t next = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> batch;
        // `next` runs on from batch to batch, so a batch of 4 takes vectors 0 to 3, then 4 to 7.
        // The copies are made inside the timed loop and are part of the result.
        for (size_t i = 0; i < size; ++i) batch.push_back(vectors[next++ % vectors.size()]);
        benchmark::DoNotOptimize(load.classifier->ProbabilitiesOfBatch(batch));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
    // The rate divides the drawings by the time and the inversion turns it over: 200 batches of 4
    // in 8 seconds are 100 drawings a second, shown as 0.01 seconds.
    state.counters["seconds_per_drawing"] = benchmark::Counter(static_cast<double>(state.iterations() * size),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClassifyBatch)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_LoadModel(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ClassifierLoad load = DoodleClassifier::Load(kModel, kClasses);
        // The sample ends before `load` goes out of scope, so freeing the model is not in the
        // percentiles, though it is in the library's own time.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!load) return state.SkipWithError(load.error.c_str());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InkVector(benchmark::State& state) {
    const std::vector<InkStrokes> drawings = BoardDrawings(100);
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(InkVector::FromStrokes(drawings[next++ % drawings.size()]));
}
BENCHMARK(BM_InkVector)->Unit(benchmark::kMicrosecond);

// The convolutions' matrix products (the network's four shapes, m x n x k) on 16-bit
// weights with each kernel the CPU runs, in GFLOP/s.
template <void (*Gemm)(const uint16_t*, const float*, const float*, float*, size_t, size_t, size_t,
                       std::vector<float>&)>
void BM_Gemm(benchmark::State& state) {
    // Has to come before the first call of the kernel: an instruction the CPU lacks would end the
    // whole process, not just this benchmark.
    if (Gemm == GemmBiasAvx512 && !CpuHasAvx512()) return state.SkipWithError("no AVX-512 on this CPU");
    const size_t m = state.range(0), n = state.range(1), k = state.range(2);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // The weights are m x k, the input k x n, the result m x n, with one bias a row. `scratch`
    // starts empty and outlives the iterations, so room it gains in one call is there for the
    // next.
    std::vector<float> a(m * k), b(k * n), bias(m), c(m * n), scratch;
    for (auto* v : {&a, &b, &bias})
        for (float& x : *v) x = value(random);
    std::vector<uint16_t> halves(m * k);
    // Converted once, ahead of the loop, so that only the product is timed.
    FloatsToHalves(a.data(), halves.data(), halves.size());
    for (auto _ : state) {
        Gemm(halves.data(), b.data(), bias.data(), c.data(), m, n, k, scratch);
        benchmark::DoNotOptimize(c.data());
    }
    // One multiplication and one addition for each of the m * n * k terms: 32 x 1024 x 18 makes
    // 1,179,648 operations a call. Starting with 2.0 keeps the whole product in double.
    state.counters["GFLOPs"] = benchmark::Counter(2.0 * m * n * k * state.iterations() / 1e9, benchmark::Counter::kIsRate);
}
void ConvolutionShapes(benchmark::internal::Benchmark* b) {
    b->Args({32, 1024, 18})->Args({64, 256, 288})->Args({128, 64, 576})->Args({128, 64, 1152});
}
BENCHMARK(BM_Gemm<GemmBiasAvx2>)->Apply(ConvolutionShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gemm<GemmBiasAvx512>)->Apply(ConvolutionShapes)->Unit(benchmark::kMicrosecond);

// The dense 2048 -> 512 layer on its 16-bit weights, in GFLOP/s (two bytes of
// weights per two operations: the same figure is the GB/s read).
void BM_DenseHalves(benchmark::State& state) {
    // 512 rows of 2048 weights are 1,048,576 products, so 2,097,152 operations, and at two bytes a
    // weight also 2,097,152 bytes.
    const size_t m = 512, k = 2048;
    std::mt19937 random(4);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> weights(m * k), x(k), bias(m), y(m);
    for (auto* v : {&weights, &x, &bias})
        for (float& w : *v) w = value(random);
    std::vector<uint16_t> halves(m * k);
    FloatsToHalves(weights.data(), halves.data(), halves.size());
    for (auto _ : state) {
        GemvHalfBias(halves.data(), x.data(), bias.data(), y.data(), m, k);
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["GFLOPs"] = benchmark::Counter(2.0 * m * k * state.iterations() / 1e9, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DenseHalves)->Unit(benchmark::kMicrosecond);

}  // namespace
