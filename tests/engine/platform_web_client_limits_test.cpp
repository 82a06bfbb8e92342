/*
 * Drives WebClient against servers that misbehave on purpose and checks how its requests end. The
 * first fixture gives the client a clock held in a field, so a test can jump straight to a time
 * limit. Its helper sends one request and polls until the callback has filled a shared answer or a
 * real-time allowance runs out, and the tests then read that answer. The second fixture builds on
 * the first and adds a TLS server on its own thread, to check which redirects are followed once a
 * request has begun over https.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/WebClient.h"
#include "misbehaving_server.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Behaviour = MisbehavingServer::Behaviour;

// Linux gives ru_maxrss in kilobytes as the highest value the process has reached, so it never
// falls. The difference of two readings shows only growth past the earlier peak.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The web client against servers that never finish, trickle, send without end or redirect.
// Time limits are counted on a clock the test moves, so no test waits for them in real time.
class WebClientLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would stand between the client and the loopback servers.
        // The guards are kept in a member because a local one would end with its loop pass.
        for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            noProxies_.push_back(std::make_unique<testing::ScopedEnvironment>(variable, std::nullopt));
        }
        // The lambda reads the field at each call, so a test moves the client's time just by
        // adding to clock.
        client.SetClock([this] { return clock; });
    }

    // Sends, then polls for up to `realTime` while the server does its worst.
    std::optional<WebResponse> SendAndPoll(WebRequest request, std::chrono::milliseconds realTime) {
        // An answer left from an earlier call would end the loop at once and pass for the answer
        // to this request.
        answer.reset();
        client.Send(std::move(request), [this](WebResponse response) { answer = std::move(response); });
        // This allowance runs on the real clock, since the client's own stands still during the
        // loop.
        const auto giveUp = std::chrono::steady_clock::now() + realTime;
        while (!answer && std::chrono::steady_clock::now() < giveUp) {
            client.WaitForActivity(20ms);
            client.Poll();
        }
        // Empty when the allowance ran out. The request is then still pending, and a later Poll
        // can fill the member, which the timeout tests rely on.
        return answer;
    }

    // The empty braces stand for headers, body and timeout, so the default time applies unless a
    // test sets another.
    static WebRequest Get(const std::string& url) { return {WebMethod::Get, url, {}, {}, {}}; }

    std::chrono::milliseconds clock{1000000};
    WebClient client;
    std::optional<WebResponse> answer;
    std::vector<std::unique_ptr<testing::ScopedEnvironment>> noProxies_;
};

// The limit is reached exactly: 3900 ms after sending the request must still be open, and at 4000
// ms it must end. The clock is not set back between cases, so the second request starts at 1004000
// ms and the third at 1008000 ms, and each must count from its own start.
TEST_F(WebClientLimits, ARequestEndsWhenItsTimeIsUpOnTheClientsClock) {
    struct Case {
        const char* what;
        Behaviour behaviour;
    };
    const Case cases[] = {
        {"never answers", MisbehavingServer::NeverAnswers()},
        {"headers at one byte a second", MisbehavingServer::Trickles("HTTP/1.1 200 OK\r\nX-Slow: ")},
        {"a body at one byte a second", MisbehavingServer::Trickles("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MisbehavingServer server(c.behaviour);
        WebRequest request = Get(server.Url());
        request.timeout = 4000ms;
        // The client's clock does not move here. The real 600 ms only let the exchange get under
        // way before time jumps.
        EXPECT_FALSE(SendAndPoll(request, 600ms)) << "answered before its time was up";
        clock += 3900ms;
        client.Poll();
        EXPECT_FALSE(answer) << "ended before its time was up";
        clock += 100ms;
        client.Poll();
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->timedOut) << answer->error;
        EXPECT_FALSE(answer->Answered());
        // A request that timed out must also leave the client, or it would still be pending when
        // the next case begins.
        EXPECT_EQ(client.PendingCount(), 0u);
    }
}

TEST_F(WebClientLimits, WithoutLimitsARequestStillEndsAfterTheDefaultTime) {
    MisbehavingServer server(MisbehavingServer::NeverAnswers());
    EXPECT_FALSE(SendAndPoll(Get(server.Url()), 200ms));
    clock += WebRequest::kDefaultTimeout;
    client.Poll();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->timedOut);
}

TEST_F(WebClientLimits, AnAnswerBeyondItsSizeLimitIsDroppedWhileItComes) {
    struct Case {
        std::string what;
        Behaviour behaviour;
        // The endless bodies are allowed 16 MiB although the limit is 64 KiB, because socket
        // buffers take in data before the server notices the hang-up. The declared length of 16
        // GiB must be refused on the headers alone, so 1024 bytes are enough. The bomb may be sent
        // whole, with 1024 bytes to spare for its headers.
        size_t maxServerBytes;  // what the server gets to send before the client hangs up
    };
    const std::string bomb = MisbehavingServer::GzipOfZeros(size_t(256) << 20);
    const Case cases[] = {
        {"an endless chunked body", MisbehavingServer::EndlessBody(true), size_t(16) << 20},
        {"an endless body until the connection closes", MisbehavingServer::EndlessBody(false), size_t(16) << 20},
        {"a length beyond the limit",
         MisbehavingServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 17179869184\r\n\r\n"), 1024},
        {"256 MiB of zeros gzipped to " + std::to_string(bomb.size() / 1024) + " KiB",
         MisbehavingServer::Answer("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                   std::to_string(bomb.size()) + "\r\n\r\n" + bomb),
         bomb.size() + 1024},
    };
    // Read once the bomb and its copy in the cases exist, so their memory is already part of the
    // peak and does not count as growth.
    const long peakBefore = PeakResidentKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MisbehavingServer server(c.behaviour);
        WebRequest request = Get(server.Url());
        request.maxResponseBytes = 64 * 1024;
        // The client's clock stands still, so the request cannot end by its time limit and has to
        // end by its size.
        ASSERT_TRUE(SendAndPoll(request, 10s)) << "no end to the answer";
        EXPECT_TRUE(answer->tooLarge) << answer->error;
        EXPECT_FALSE(answer->Answered());
        EXPECT_TRUE(answer->body.empty());
        EXPECT_LE(server.BytesSent(), c.maxServerBytes);
    }
    // The bomb alone would take 256 MiB, an endless body all there is.
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 64 * 1024);
}

TEST_F(WebClientLimits, ARedirectIsHandedBackWhenTheRequestDoesNotFollowRedirects) {
    MisbehavingServer target(MisbehavingServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    // The target has to exist first, because its address goes into the Location header.
    MisbehavingServer redirect(MisbehavingServer::Answer("HTTP/1.1 302 Found\r\nLocation: " + target.Url() +
                                                         "\r\nContent-Length: 0\r\n\r\n"));
    WebRequest request = Get(redirect.Url());
    request.followRedirects = false;
    ASSERT_TRUE(SendAndPoll(request, 5s));
    EXPECT_EQ(answer->statusCode, 302);
    // Has to be checked before the second request, which follows the redirect and does connect to
    // the target.
    EXPECT_EQ(target.Connections(), 0u);

    ASSERT_TRUE(SendAndPoll(Get(redirect.Url()), 5s));
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->body, "ok");
}

// The first call has to use up its 300 ms. The second must return in under 200 ms, less than
// another full wait would take. Giving up the wait does not end the request, which stays pending
// without an answer.
TEST_F(WebClientLimits, EachRequestIsWaitedForOnlyOnceBetweenFrames) {
    MisbehavingServer server(MisbehavingServer::NeverAnswers());
    client.Send(Get(server.Url()), [this](WebResponse response) { answer = std::move(response); });
    const auto first = std::chrono::steady_clock::now();
    client.FinishNewRequests(300ms);
    const auto second = std::chrono::steady_clock::now();
    client.FinishNewRequests(300ms);
    const auto done = std::chrono::steady_clock::now();
    EXPECT_GE(second - first, 300ms);
    EXPECT_LT(done - second, 200ms) << "a request that never answers was waited for again";
    EXPECT_FALSE(answer);
    EXPECT_EQ(client.PendingCount(), 1u);
}

// A slow redirect loop is answered however long it takes, with the clock standing still, so it
// ends on its own fault rather than on its time limit.
TEST_F(WebClientLimits, PendingRequestsAreFinishedEvenWhenWaitedForBefore) {
    MisbehavingServer server(MisbehavingServer::RedirectsToItself());
    client.Send(Get(server.Url()), [this](WebResponse response) { answer = std::move(response); });
    // With no time to wait, this leaves the request open but already waited for, the state in
    // which FinishNewRequests passes over it. FinishPendingRequests must not.
    client.FinishNewRequests(0ms);
    EXPECT_FALSE(answer);
    client.FinishPendingRequests(60s);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->timedOut);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_EQ(client.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A TLS server on loopback with a certificate made for the test, trusted by the requests.
class SecureRedirects : public WebClientLimits {
protected:
    // The order matters: the certificate files must exist before the server reads them, the routes
    // before it listens, and the port must be known before a handler or a test builds an address
    // from it.
    void SetUp() override {
        WebClientLimits::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/doodle-atlas-tls-XXXXXX";
        folder_ = mkdtemp(pattern);
        certificate_ = folder_ + "/certificate.pem";
        const std::string key = folder_ + "/key.pem";
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + certificate_ +
                                 " >/dev/null 2>&1";
        // Skipping returns from SetUp with server_ still null and no thread started, which is why
        // TearDown asks for the server first.
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a test certificate";
        server_ = std::make_unique<httplib::SSLServer>(certificate_.c_str(), key.c_str());
        ASSERT_TRUE(server_->is_valid());
        server_->set_keep_alive_max_count(1);  // no idle connection keeps the server from stopping
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secure", "text/plain");
        });
        server_->Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(plain_.Url("/hello"));
        });
        server_->Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(Secure("/hello"));
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        if (server_) {
            // stop() makes listen_after_bind return, so the join can end.
            server_->stop();
            thread_.join();
        }
        std::filesystem::remove_all(folder_);
    }
    std::string Secure(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    WebRequest Trusted(const std::string& path) const {
        WebRequest request = Get(Secure(path));
        // The certificate is self-signed and so serves as its own authority.
        request.trustedAuthorities = certificate_;
        return request;
    }

    // The plain http target of /to-http. Its connection count shows whether the client ever went
    // there.
    MisbehavingServer plain_{MisbehavingServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain")};
    std::string folder_, certificate_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

// The redirect from https to https comes first and succeeds, which shows that redirects and the
// certificate work. The failure after it is then due to the plain target, and the count of zero
// shows that the client gave up before connecting.
TEST_F(SecureRedirects, AnHttpsRequestIsNeverFollowedToPlainHttp) {
    ASSERT_TRUE(SendAndPoll(Trusted("/to-https"), 10s));
    EXPECT_EQ(answer->statusCode, 200) << answer->error;
    EXPECT_EQ(answer->body, "secure");

    ASSERT_TRUE(SendAndPoll(Trusted("/to-http"), 10s));
    EXPECT_FALSE(answer->Answered());
    EXPECT_FALSE(answer->error.empty());
    EXPECT_EQ(plain_.Connections(), 0u);

    // The same client has just accepted this server, so trust given with one request must not
    // carry over to one that names no authority.
    ASSERT_TRUE(SendAndPoll(Get(Secure("/hello")), 10s));
    EXPECT_FALSE(answer->Answered()) << "a certificate nobody vouches for was accepted";
}

}  // namespace
}  // namespace engine
