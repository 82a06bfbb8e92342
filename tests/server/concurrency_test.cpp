#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server_test_support.h"

namespace server::testing {
namespace {

TEST(ConcurrentClients, EveryClientGetsItsOwnDrawingsAnswer) {
    FixtureModel model;
    ServiceConfig config;
    config.workers = 4;
    const RunningServices services(config, model.Load());
    const std::vector<std::string> bodies = {RequestBody(InkOf(CirclePath())), RequestBody(InkOf(LopsidedPath()))};
    std::vector<std::vector<std::string>> expected;
    for (const std::string& body : bodies) expected.push_back(GuessesOf(services.Recognize(body)->body));
    ASSERT_NE(expected[0], expected[1]);

    constexpr int kClients = 16, kRequestsEach = 4;
    std::atomic<int> right{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = services.Client();
            client.set_keep_alive(true);
            for (int r = 0; r < kRequestsEach; ++r) {
                const size_t drawing = static_cast<size_t>(c + r) % bodies.size();
                const httplib::Result answer = client.Post("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8",
                                                           bodies[drawing], "application/json");
                if (answer && answer->status == 200 && GuessesOf(answer->body) == expected[drawing]) ++right;
                const httplib::Result country = client.Get("/json/");
                if (country && country->status == 200) ++right;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(right.load(), kClients * kRequestsEach * 2);
}

}  // namespace
}  // namespace server::testing
