// Speed of the doodle recognizer: one classification (vector in, names out)
// with median and 99th percentile over a few hundred player-like drawings made
// from the committed fixtures, the model load, and the input vector itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "recognizer/BoardTrace.h"
#include "recognizer/DoodleClassifier.h"
#include "recognizer/InkVector.h"

namespace {

using namespace recognizer;

constexpr const char* kModel = "data/recognizer/doodle_model.bin";
constexpr const char* kClasses = "data/recognizer/classes.txt";
constexpr const char* kFixtures = "data/recognizer/fixtures.jsonl";

// The fixture drawings (canvas units, y down), each replayed many times as a
// player's pointer would draw it on the board.
std::vector<InkStrokes> BoardDrawings(int count) {
    std::vector<InkStrokes> canvas;
    std::ifstream in(kFixtures);
    std::string line;
    while (std::getline(in, line)) {
        const auto record = nlohmann::json::parse(line);
        InkStrokes strokes;
        for (const auto& stroke : record["drawing"]) {
            InkStroke points;
            for (size_t i = 0; i < stroke[0].size(); ++i)
                points.push_back({stroke[0][i].get<double>(), stroke[1][i].get<double>()});
            strokes.push_back(points);
        }
        canvas.push_back(strokes);
    }
    std::vector<InkStrokes> board;
    std::mt19937_64 random(42);
    for (int i = 0; i < count && !canvas.empty(); ++i)
        board.push_back(BoardTrace::Replay(canvas[i % canvas.size()], TraceVariation{}, random));
    return board;
}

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
    for (const InkStrokes& drawing : BoardDrawings(300)) vectors.push_back(InkVector::FromStrokes(drawing));
    std::vector<double> micros;
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(load.classifier->Classify(vectors[next++ % vectors.size()], 10));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_Classify)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_LoadModel(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ClassifierLoad load = DoodleClassifier::Load(kModel, kClasses);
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

}  // namespace
