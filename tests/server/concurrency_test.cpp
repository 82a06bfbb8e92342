/*
 * Talks to the running services over loopback to see that a connection is reused and that clients
 * do not get each other's answers. One test writes raw HTTP on a single socket, since it must know
 * that the same connection serves the whole row of requests. The other lets many client threads
 * send two different drawings and compares the answers with ones fetched beforehand.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "server_test_support.h"

namespace server::testing {
namespace {

// A board posts after every stroke on one kept-alive connection: the service keeps it open
// well past the HTTP library's default of five requests.
TEST(ConcurrentClients, OneConnectionServesManyRequestsInARow) {
    FixtureModel model;
    const RunningServices services(ServiceConfig{}, model.Load());
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(services.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    timeval timeout{5, 0};
    // A missing answer makes recv fail after five seconds instead of hanging the test.
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    constexpr int kRequests = 12;
    const std::string request = "GET /json/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::string answers;
    // Searches everything received so far, so a status line split over two recv calls is still
    // counted once its rest arrives.
    auto answered = [&] {
        int count = 0;
        for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1)) ++count;
        return count;
    };
    char buffer[4096];
    for (int i = 0; i < kRequests; ++i) {
        // MSG_NOSIGNAL makes sending on a closed connection return an error rather than raise
        // SIGPIPE, which would end the test process.
        if (send(socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) break;
        // Request i needs i + 1 answers: for i = 0 it reads until one status line is there. Body
        // bytes that come later are picked up by the next round.
        while (answered() <= i) {
            const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0) break;  // closed, or nothing within the timeout
            answers.append(buffer, static_cast<size_t>(n));
        }
    }
    close(socket);
    EXPECT_EQ(answered(), kRequests);
    EXPECT_EQ(answers.find("Connection: close"), std::string::npos);
}

TEST(ConcurrentClients, EveryClientGetsItsOwnDrawingsAnswer) {
    FixtureModel model;
    ServiceConfig config;
    config.workers = 4;
    const RunningServices services(config, model.Load());
    const std::vector<std::string> bodies = {RequestBody(InkOf(CirclePath())), RequestBody(InkOf(LopsidedPath()))};
    std::vector<std::vector<std::string>> expected;
    for (const std::string& body : bodies) expected.push_back(GuessesOf(services.Recognize(body)->body));
    // If both drawings had the same guesses, a mixed-up answer would go unnoticed.
    ASSERT_NE(expected[0], expected[1]);

    constexpr int kClients = 16, kRequestsEach = 4;
    std::atomic<int> right{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = services.Client();
            client.set_keep_alive(true);
            for (int r = 0; r < kRequestsEach; ++r) {
                // Neighbouring clients start with different drawings and then alternate: client 3
                // sends drawings 1, 0, 1, 0.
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
    // Each round counts one recognition and one country answer, so 16 clients with 4 rounds make
    // 128.
    EXPECT_EQ(right.load(), kClients * kRequestsEach * 2);
}

}  // namespace
}  // namespace server::testing
