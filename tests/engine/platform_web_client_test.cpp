/*
 * Checks what a caller of WebClient gets back from a small HTTP server on loopback: status, body,
 * error text and whether the callback runs. The server listens on its own thread while the test
 * polls the client, and callbacks write to locals that the test reads after polling. One route
 * blocks until the fixture releases it, which gives the tests a request that stays open as long as
 * they need.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "engine/platform/WebClient.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Requests in these tests only ever reach the server started on loopback here.
class PlatformWebClient : public ::testing::Test {
 protected:
  // The routes are set before the server listens, and the port is bound before the thread starts,
  // so Url is valid as soon as SetUp returns.
  void SetUp() override {
    for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      noProxies_.push_back(std::make_unique<testing::ScopedEnvironment>(variable, std::nullopt));
    }
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello", "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("broken", "text/plain");
    });
    server_.Get("/header", [](const httplib::Request& request, httplib::Response& response) {
      // Both headers go into one body, so a single comparison shows that each arrived under its
      // own name.
      response.set_content(request.get_header_value("X-Doodle-Player") + "|" + request.get_header_value("Accept"),
                           "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.body, request.get_header_value("Content-Type"));
    });
    server_.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
      // Blocks the server thread that handles this request until Release is called.
      released_.wait();
      response.set_content("late", "text/plain");
    });
    server_.set_tcp_nodelay(true);  // otherwise a reused connection waits for a delayed ACK
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    // Has to come first: a handler still waiting on the held route would keep the server from
    // finishing, and the join would hang.
    Release();
    server_.stop();
    serverThread_.join();
  }

  void Release() {
    // A promise throws when it is set a second time. The flag lets a test release early although
    // TearDown releases again.
    if (!releasedOnce_) releaseHeld_.set_value();
    releasedOnce_ = true;
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Polls like the frame loop until every request has finished (or gives up after a while).
  static void PollUntilIdle(WebClient& client) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
      client.WaitForActivity(50ms);
      client.Poll();
    }
    // A failed ASSERT returns only from this helper, so the caller goes on and must cope with a
    // request that never finished.
    ASSERT_EQ(client.PendingCount(), 0u);
  }

  // Each call uses a client of its own, so nothing carries over from one request to the next.
  WebResponse Fetch(WebRequest request) {
    WebClient client;
    std::optional<WebResponse> answer;
    client.Send(std::move(request), [&](WebResponse response) { answer = std::move(response); });
    PollUntilIdle(client);
    // Without a callback the result has status -1, which no server sends, so the checks in the
    // test fail instead of reading an empty optional.
    return answer.value_or(WebResponse{-1, {}, "no callback", false});
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread serverThread_;
  std::promise<void> releaseHeld_;
  // Must be declared after releaseHeld_, because members are initialised in order of declaration
  // and this one takes its future from that promise. It is shared so that several held requests
  // can wait on it.
  std::shared_future<void> released_ = releaseHeld_.get_future().share();
  bool releasedOnce_ = false;
  std::vector<std::unique_ptr<testing::ScopedEnvironment>> noProxies_;
};

// An HTTP error status is still an answer: 500 and 404 come back with an empty error and
// Answered() true. No route exists for /nowhere, so the server itself replies 404.
TEST_F(PlatformWebClient, StatusCodesAndBodiesComeBack) {
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  for (const auto& [path, status, body] :
       {Case{"/hello", 200, "hello"}, Case{"/fail", 500, "broken"}, Case{"/nowhere", 404, ""}}) {
    SCOPED_TRACE(path);
    const WebResponse response = Fetch({WebMethod::Get, Url(path), {}, {}, {}});
    EXPECT_EQ(response.statusCode, status);
    EXPECT_EQ(response.body, body);
    EXPECT_TRUE(response.error.empty());
    EXPECT_TRUE(response.Answered());
    EXPECT_FALSE(response.timedOut);
  }
}

TEST_F(PlatformWebClient, RequestHeadersReachTheServer) {
  const WebResponse response =
      Fetch({WebMethod::Get, Url("/header"), {{"X-Doodle-Player", "Player1234"}, {"Accept", "text/plain"}}, {}, {}});
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.body, "Player1234|text/plain");
}

TEST_F(PlatformWebClient, ARawPostBodyMakesTheRoundTripUnchanged) {
  std::string body = "{\"ink\":[[1,2,3]]}";
  // The length is given because a plain C string would end at the leading zero byte. The whole
  // body is 17 + 7 + 300000 = 300024 bytes.
  body += std::string("\0\xff\x01 end", 7);
  body += std::string(300000, 'z');  // large enough to need several reads
  const WebResponse response =
      Fetch({WebMethod::Post, Url("/echo"), {{"Content-Type", "application/octet-stream"}}, body, {}});
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.body, body);
}

TEST_F(PlatformWebClient, ARefusedConnectionGivesStatusZeroAndAnError) {
  // A bound socket that never listens refuses every connection and keeps the port ours.
  const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketHandle, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // The port was left at 0, so bind picked a free one. This call writes it into the same struct,
  // in network byte order, hence the ntohs below.
  ASSERT_EQ(getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/hello";

  const WebResponse response = Fetch({WebMethod::Get, url, {}, {}, {}});
  // Closed only after the fetch, since a freed port could go to another program that does answer.
  close(socketHandle);

  EXPECT_EQ(response.statusCode, 0);
  EXPECT_FALSE(response.error.empty());
  EXPECT_FALSE(response.Answered());
  EXPECT_FALSE(response.timedOut);
}

// No clock is set on this client, so the 100 ms pass in real time. The held route answers only
// after TearDown releases it, so nothing but the timeout can end the request.
TEST_F(PlatformWebClient, ATimeoutSetByTheCallerEndsAnUnansweredRequest) {
  const WebResponse response = Fetch({WebMethod::Get, Url("/held"), {}, {}, 100ms});
  EXPECT_EQ(response.statusCode, 0);
  EXPECT_TRUE(response.timedOut) << response.error;
  EXPECT_FALSE(response.error.empty());
}

TEST_F(PlatformWebClient, OnlyWebAddressesAreRequestedAndFailuresStillCallBackInPoll) {
  for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not an address"}) {
    SCOPED_TRACE(url);
    WebClient client;
    bool called = false;
    WebResponse answer;
    client.Get(url, {}, [&](WebResponse response) {
      called = true;
      answer = std::move(response);
    });
    // Even an address that can be refused at once must not call back from inside Get. The caller
    // may not be ready for the answer before it polls.
    EXPECT_FALSE(called);
    PollUntilIdle(client);
    EXPECT_TRUE(called);
    EXPECT_EQ(answer.statusCode, 0);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_TRUE(answer.body.empty());
  }
}

TEST_F(PlatformWebClient, ACancelledRequestNeverCallsBack) {
  WebClient client;
  bool heldCalled = false;
  bool helloCalled = false;
  const WebRequestId held = client.Get(Url("/held"), {}, [&](WebResponse) { heldCalled = true; });
  client.Get(Url("/hello"), {}, [&](WebResponse) { helloCalled = true; });
  client.Poll();

  EXPECT_TRUE(client.Cancel(held));
  // The first cancel removed the request, so a second one with the same id finds nothing and says
  // so.
  EXPECT_FALSE(client.Cancel(held));
  // Lets the held handler answer, so that a missing callback is due to the cancel and not to the
  // hold.
  Release();
  PollUntilIdle(client);

  EXPECT_FALSE(heldCalled);
  // Cancelling one request must leave the other on the same client alone.
  EXPECT_TRUE(helloCalled);
}

// The second request is sent while the first one's callback runs. It has to count as pending by
// the time PollUntilIdle looks again, or the loop would stop with only one status. A wrong echo is
// recorded as -1, so the final comparison covers the body as well.
TEST_F(PlatformWebClient, ACallbackMaySendTheNextRequest) {
  WebClient client;
  std::vector<long> statuses;
  client.Get(Url("/hello"), {}, [&](WebResponse first) {
    statuses.push_back(first.statusCode);
    client.Post(Url("/echo"), "second", {{"Content-Type", "text/plain"}},
                [&](WebResponse second) { statuses.push_back(second.body == "second" ? second.statusCode : -1); });
  });
  PollUntilIdle(client);
  EXPECT_EQ(statuses, (std::vector<long>{200, 200}));
}

}  // namespace
}  // namespace engine
