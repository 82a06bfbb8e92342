// Leaderboard submissions and top-10 reads per second through the real services on loopback,
// with 1, 4 and 16 clients, on an SQLite file and on a throwaway PostgreSQL server, each board
// holding 10,000 installs' scores beforehand.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "../../tests/server/throwaway_postgres.h"
#include "server/ServiceConfig.h"
#include "server/ServiceHost.h"
#include "server/ServiceStore.h"

namespace {

constexpr int kRequestsEach = 8;
constexpr int kInstallsEach = 16;
constexpr int kScoresBefore = 10000;
constexpr const char* kBoard = "/leaderboard/doodle_atlas_online";

enum Store { kSqlite = 0, kPostgres = 1 };

// A folder under the temporary directory, removed afterwards.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doodle-backend-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        path = mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The storage of a new, filled board, or "" (and the reason) when that store cannot be had.
std::string FilledStorage(Store store, const BenchFolder& folder, std::string& problem) {
    std::string storage = "sqlite:" + folder.path + "/services.sqlite3";
    if (store == kPostgres) {
        auto& postgres = server::testing::ThrowawayPostgres::Shared();
        if (!postgres.Available()) {
            problem = "PostgreSQL skipped: " + postgres.Problem();
            return {};
        }
        storage = postgres.NewDatabase();
    }
    // This store is closed when the function returns, before the services open the same storage.
    const std::unique_ptr<server::ServiceStore> filling = server::ServiceStore::Open(storage);
    // The fixed seed gives both stores the same 10,000 scores.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> score(0, 5000);
    for (int i = 0; i < kScoresBefore; ++i)
        filling->SubmitScore("doodle_atlas_online", "earlier-" + std::to_string(i), score(random), "Player", "DE");
    return storage;
}

// One kept-alive connection per client, each with installs of its own to submit for.
struct Client {
    std::unique_ptr<httplib::Client> connection;
    std::vector<std::string> tokens;
};

std::vector<Client> Clients(int count, int port) {
    std::vector<Client> clients(static_cast<size_t>(count));
    for (Client& client : clients) {
        client.connection = std::make_unique<httplib::Client>("127.0.0.1", port);
        client.connection->set_keep_alive(true);
        client.connection->set_tcp_nodelay(true);
        for (int i = 0; i < kInstallsEach; ++i) {
            // Signing in happens before the timed loop. A sign-in that fails adds no token, so a
            // client can end up with fewer than kInstallsEach.
            const httplib::Result answer = client.connection->Post("/signin", "{}", "application/json");
            if (answer && answer->status == 200)
                client.tokens.push_back(nlohmann::json::parse(answer->body)["token"].get<std::string>());
        }
    }
    return clients;
}

// Each iteration: every client makes kRequestsEach requests one after another.
void RunClients(benchmark::State& state, bool submit) {
    // The order of the arguments is the one StoresAndClients registers: store first, then clients.
    const Store store = static_cast<Store>(state.range(0));
    const int clientCount = static_cast<int>(state.range(1));
    server::ServiceHost::Log()->set_level(spdlog::level::off);
    // Declared before the host and so destroyed after it: the database file is removed only once
    // the services are gone.
    const BenchFolder folder;
    std::string problem;
    server::ServiceConfig config;
    // Port 0 leaves the choice of a free port to the system; the clients use the one Start
    // returns.
    config.port = 0;
    // Set high because an answer other than 200 counts as a failure, and so would a submission
    // refused for coming too often.
    config.submitsPerMinute = 100000;
    config.storage = FilledStorage(store, folder, problem);
    if (config.storage.empty()) return state.SkipWithError(problem.c_str());
    // The classifier load is left empty: the leaderboard requests made here need no model.
    server::ServiceHost host(config, recognizer::ClassifierLoad{});
    const int port = host.Start();
    if (port < 0) return state.SkipWithError("the services did not start");
    std::vector<Client> clients = Clients(clientCount, port);
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        // Each thread counts in its own element, so no lock is needed; the sums are taken after
        // the joins.
        std::vector<int> failed(clients.size(), 0);
        for (size_t c = 0; c < clients.size(); ++c)
            threads.emplace_back([&, c] {
                // Seeded with the client's number, so a client sends the same scores in every
                // iteration.
                std::mt19937 random(static_cast<unsigned>(c));
                for (int r = 0; r < kRequestsEach; ++r) {
                    // With all 16 tokens, requests 0 to 7 each submit for a different install, and
                    // the next iteration begins with the first token again.
                    const std::string& token = clients[c].tokens[static_cast<size_t>(r) % clients[c].tokens.size()];
                    // Scores run from 0 to 5999 while the board was filled with 0 to 5000, so some
                    // go above all the earlier ones. The body is built for reads as well, which
                    // gives both benchmarks the same work on the client's side.
                    const std::string body = nlohmann::json{{"score", random() % 6000}, {"name", "Bench"}}.dump();
                    const httplib::Result answer =
                        submit ? clients[c].connection->Post(std::string(kBoard) + "/scores",
                                                             {{"Authorization", "Bearer " + token}}, body,
                                                             "application/json")
                               : clients[c].connection->Get(std::string(kBoard) + "?top=10");
                    if (!answer || answer->status != 200) ++failed[c];
                }
            });
        // The iteration ends with its slowest client, and its time includes starting and joining
        // the threads.
        for (std::thread& t : threads) t.join();
        for (int f : failed) failures += f;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.SetLabel(store == kSqlite ? "SQLite" : "PostgreSQL");
    // With 16 clients an iteration is 16 * 8 = 128 requests.
    state.counters["requests_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * clientCount * kRequestsEach), benchmark::Counter::kIsRate);
}

void BM_LeaderboardSubmit(benchmark::State& state) { RunClients(state, true); }
void BM_LeaderboardTop10(benchmark::State& state) { RunClients(state, false); }

void StoresAndClients(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"postgres", "clients"});
    // Two stores times three client counts make six runs of each benchmark.
    for (int store : {kSqlite, kPostgres})
        for (int clients : {1, 4, 16}) bench->Args({store, clients});
    // The requests run on other threads while the measuring thread waits in join, so its CPU time
    // would say little; real time makes the rate one per elapsed second.
    bench->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LeaderboardSubmit)->Apply(StoresAndClients);
BENCHMARK(BM_LeaderboardTop10)->Apply(StoresAndClients);

}  // namespace
