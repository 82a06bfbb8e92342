// Throughput of the recognition web service on loopback with 1, 4 and 16
// clients, against what the machine's cores could do classifying alone.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "ClientCrowd.h"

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
// The classifier alone on every core at once: what the cores give together when nothing but
// classifying runs (a shared cache, a lower clock with every core busy), the most the service
// could reach.
BENCHMARK(BM_ClassifyAlone)
    ->Threads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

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

double ProcessCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The clients post the circle without pause from before the first iteration to after the
// last; each iteration is a window of time in which their answers are counted. The share
// compares answers per second with the cores times the single-core classification rate of
// this run, although the clients run on the same cores: they send a request written out
// once and read the answer by its length, and their share of the cores is reported beside
// the share, with what the services spend a request.
void BM_ServiceThroughput(benchmark::State& state) {
    if (!GameClassifier()) return state.SkipWithError(GameClassifier().error.c_str());
    const int clients = static_cast<int>(state.range(0));
    constexpr auto kWindow = std::chrono::milliseconds(100);
    server::ServiceHost::Log()->set_level(spdlog::level::off);
    // The services as deployed: a thread per connection, as many recognitions at once as cores.
    server::ServiceConfig config;
    config.port = 0;
    server::ServiceHost host(config, GameClassifier());
    const int port = host.Start();
    if (port < 0) return state.SkipWithError("cannot listen on loopback");
    const double perCoreRate = SingleCoreClassifyRate();
    const std::string body = CircleRequestBody();
    const std::string request = std::string("POST ") + kRequestPath + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                std::to_string(port) + "\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    ClientCrowd crowd(port, clients, [&request](LoopbackConnection& connection) {
        std::string answer;
        return connection.Exchange(request, answer) == 200 && answer.rfind(R"(["SUCCESS",)", 0) == 0;
    });
    crowd.WarmUp(2);
    const server::ClassifierBatches::Tally classifiedBefore = host.Classified();
    const uint64_t answeredBefore = crowd.Answered();
    const double clientCpuBefore = crowd.CpuSeconds();
    const double processCpuBefore = ProcessCpuSeconds();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) std::this_thread::sleep_for(kWindow);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double answered = static_cast<double>(crowd.Answered() - answeredBefore);
    const double clientCpu = crowd.CpuSeconds() - clientCpuBefore;
    const double serviceCpu = ProcessCpuSeconds() - processCpuBefore - clientCpu;
    if (crowd.Failed() > 0) state.SkipWithError("some requests failed");
    const double cores = std::thread::hardware_concurrency();
    state.counters["cores"] = cores;
    state.counters["cores_x_classify_per_s"] = cores * perCoreRate;
    state.counters["requests_per_s"] = answered / seconds;
    state.counters["share_of_cores_x_classify"] = answered / seconds / (cores * perCoreRate);
    state.counters["clients_cpu_share"] = clientCpu / (seconds * cores);
    state.counters["service_cpu_us_per_request"] = answered > 0 ? serviceCpu / answered * 1e6 : 0.0;
    // Drawings classified in pairs, with another that came while every classification was busy.
    const server::ClassifierBatches::Tally classified = host.Classified();
    const double drawings = static_cast<double>(classified.drawings - classifiedBefore.drawings);
    state.counters["paired_share"] =
        drawings > 0 ? static_cast<double>(classified.together - classifiedBefore.together) / drawings : 0.0;
}
BENCHMARK(BM_ServiceThroughput)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
