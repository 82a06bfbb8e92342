// Throughput of the recognition web service on loopback with 1, 4 and 16
// clients, against what the machine's cores could do classifying alone.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "recognizer/DoodleClassifier.h"
#include "recognizer/InkVector.h"
#include "server/BoardInk.h"
#include "server/InkRequestParser.h"
#include "server/ServiceConfig.h"
#include "server/ServiceHost.h"

namespace {

constexpr const char* kRequestPath = "/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8";

// A circle of 49 samples on the lower half of a 1080 x 1920 screen, as the board posts it.
std::string CircleRequestBody() {
    nlohmann::json xs = nlohmann::json::array(), ys = nlohmann::json::array(), ts = nlohmann::json::array();
    for (int i = 0; i <= 48; ++i) {
        const double a = 2.0 * M_PI * i / 48;
        xs.push_back(static_cast<int>(540 + 300 * std::cos(a)));
        ys.push_back(960 - static_cast<int>(480 + 300 * std::sin(a)));
        ts.push_back(16 * i);
    }
    const nlohmann::json request = {{"language", "quickdraw"},
                                    {"writing_guide", {{"width", 1080}, {"height", 960}}},
                                    {"ink", nlohmann::json::array({nlohmann::json::array({xs, ys, ts})})}};
    return nlohmann::json{{"input_type", 0}, {"requests", nlohmann::json::array({request})}}.dump();
}

const recognizer::ClassifierLoad& GameClassifier() {
    static const recognizer::ClassifierLoad load = [] {
        const server::ServiceConfig config;
        return recognizer::DoodleClassifier::Load(server::ServiceConfig::ResolveDataPath(config.modelPath),
                                                  server::ServiceConfig::ResolveDataPath(config.classesPath));
    }();
    return load;
}

std::vector<double> CircleVector() {
    const server::ParsedInkRequest parsed = server::InkRequestParser().Parse(CircleRequestBody());
    return recognizer::InkVector::FromStrokes(server::BoardInk::ToWorld(parsed.request));
}

// Classifications per second on one core, timed once for the comparison.
double SingleCoreClassifyRate() {
    static const double rate = [] {
        const std::vector<double> vector = CircleVector();
        const auto began = std::chrono::steady_clock::now();
        int done = 0;
        while (std::chrono::steady_clock::now() - began < std::chrono::milliseconds(500)) {
            benchmark::DoNotOptimize(GameClassifier().classifier->Classify(vector, 10));
            ++done;
        }
        return done / std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }();
    return rate;
}

void BM_ClassifyAlone(benchmark::State& state) {
    if (!GameClassifier()) return state.SkipWithError(GameClassifier().error.c_str());
    const std::vector<double> vector = CircleVector();
    for (auto _ : state) benchmark::DoNotOptimize(GameClassifier().classifier->Classify(vector, 10));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyAlone)->Unit(benchmark::kMicrosecond);

// Reading the body and turning it into the input vector, without the network.
void BM_ParseAndVector(benchmark::State& state) {
    const std::string body = CircleRequestBody();
    const server::InkRequestParser parser;
    for (auto _ : state) {
        const server::ParsedInkRequest parsed = parser.Parse(body);
        benchmark::DoNotOptimize(recognizer::InkVector::FromStrokes(server::BoardInk::ToWorld(parsed.request)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndVector)->Unit(benchmark::kMicrosecond);

// Each iteration: every client posts the circle a few times on its own kept-alive connection.
void BM_ServiceThroughput(benchmark::State& state) {
    if (!GameClassifier()) return state.SkipWithError(GameClassifier().error.c_str());
    const int clients = static_cast<int>(state.range(0));
    constexpr int kRequestsEach = 8;
    server::ServiceHost::Log()->set_level(spdlog::level::off);
    server::ServiceConfig config;
    config.port = 0;
    // A kept-alive connection holds its worker, so every client gets one.
    config.workers = std::max(clients, static_cast<int>(std::thread::hardware_concurrency()));
    server::ServiceHost host(config, GameClassifier());
    const int port = host.Start();
    if (port < 0) return state.SkipWithError("cannot listen on loopback");
    const std::string body = CircleRequestBody();
    std::vector<std::unique_ptr<httplib::Client>> connections;
    for (int c = 0; c < clients; ++c) {
        connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        connections.back()->set_keep_alive(true);
        connections.back()->set_tcp_nodelay(true);
    }
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        std::vector<int> failed(static_cast<size_t>(clients), 0);
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                for (int r = 0; r < kRequestsEach; ++r) {
                    const httplib::Result answer = connections[static_cast<size_t>(c)]->Post(kRequestPath, body, "application/json");
                    if (!answer || answer->status != 200) ++failed[static_cast<size_t>(c)];
                }
            });
        for (std::thread& t : threads) t.join();
        for (int f : failed) failures += f;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    const double cores = std::thread::hardware_concurrency();
    state.counters["cores"] = cores;
    state.counters["cores_x_classify_per_s"] = cores * SingleCoreClassifyRate();
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * clients * kRequestsEach), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServiceThroughput)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
