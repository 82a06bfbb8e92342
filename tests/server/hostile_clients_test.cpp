/*
 * Puts the services and the game's backend under clients that are slow, idle, oversized or
 * malformed, and checks that these are refused or dropped while valid requests are still answered
 * in bounded time. RawClient writes bytes straight to a loopback socket, and the HostileClients
 * fixture runs the recognition services against it. For the backend, a table of bad requests is
 * sent one by one and then from many threads at once by Flood. Servers and clients share one
 * process, so the memory figures cover both sides. The last test checks how control characters are
 * written to the log.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "../engine/misbehaving_server.h"
#include "backend_test_support.h"
#include "server/LogText.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kRecognizePath = "/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8";

// Linux gives ru_maxrss in kilobytes, as the highest value in the life of the process. It does not
// fall, so a difference of two readings shows just the growth beyond the earlier peak.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The second number in statm is the count of resident pages: with pages of 4096 bytes, 1000 pages
// are 4000 KB. Unlike the peak this can fall again, which suits comparing one flood with the next.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A raw client connection on loopback, for clients no library would make.
class RawClient {
public:
    explicit RawClient(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is remembered and not thrown. Success means that the kernel finished
        // the handshake, which can be before the server has accepted the connection.
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(socket_); }
    // A copy would close the same descriptor a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            pollfd watched{socket_, POLLOUT, 0};
            // False also comes back when no room for more bytes appears within two seconds, as
            // when the server has stopped reading.
            if (::poll(&watched, 1, 2000) <= 0) return false;
            const ssize_t n = ::send(socket_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            // send may take fewer bytes than it was given, so the loop goes on from where it
            // stopped.
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // What the server sends until it closes or `wait` passes.
    std::string Receive(std::chrono::milliseconds wait) {
        std::string got;
        const auto until = Clock::now() + wait;
        char buffer[4096];
        while (Clock::now() < until) {
            pollfd watched{socket_, POLLIN, 0};
            // Waiting in slices of 50 ms lets the loop look at its deadline, which it can overrun
            // by about one slice.
            if (::poll(&watched, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            // Zero means that the server closed, a negative value an error such as a reset. Both
            // end the reading and keep what has arrived.
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    // True when the server has closed its side within `wait`.
    bool ClosedByServer(std::chrono::milliseconds wait) {
        const auto until = Clock::now() + wait;
        char buffer[4096];
        // With a wait of zero or less the loop does not run and the result is false without a look
        // at the socket, which is why callers with a shared deadline add 10 ms.
        while (Clock::now() < until) {
            pollfd watched{socket_, POLLIN, 0};
            if (::poll(&watched, 1, 50) <= 0) continue;
            // Bytes that arrive are read and dropped, because the close shows up only after the
            // data sent before it.
            if (::recv(socket_, buffer, sizeof buffer, 0) <= 0) return true;
        }
        return false;
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

// The real services with a fixture model, short read limits and a few slots, against clients
// that are slow, idle, endless or costly, while a valid drawing keeps being asked for.
class HostileClients : public ::testing::Test {
protected:
    HostileClients() {
        config.workers = 4;
        // Has to be set before the services are built from the settings on the next line.
        config.connections.requestReadTime = 1500ms;
        services = std::make_unique<RunningServices>(config, model.Load());
        drawing = RequestBody(InkOf(CirclePath()));
    }

    // Seconds a valid drawing takes to be answered; negative when it is not answered right.
    double TimeValidRequest() const {
        const auto began = Clock::now();
        const httplib::Result answer = services->Recognize(drawing);
        // A wrong status or an empty list of guesses counts as a failure too. Callers have to
        // check for a value above 0 besides their upper bound, since -1 would pass the bound
        // alone.
        if (!answer || answer->status != 200 || GuessesOf(answer->body).empty()) return -1;
        return std::chrono::duration<double>(Clock::now() - began).count();
    }
    // The slowest of `count` valid drawings asked one after the other (negative if one failed).
    double SlowestOfValidRequests(int count) const {
        double slowest = 0;
        for (int i = 0; i < count; ++i) {
            const double seconds = TimeValidRequest();
            // Returned at once, for std::max below would hide a negative value behind an earlier
            // good time.
            if (seconds < 0) return seconds;
            slowest = std::max(slowest, seconds);
        }
        return slowest;
    }
    // A chunked request announces no total length, so the server cannot refuse it from its headers
    // and has to count the body as it comes in.
    static std::string ChunkedHead() {
        return std::string("POST ") + kRecognizePath +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    }

    FixtureModel model;
    ServiceConfig config;
    // Held by pointer so that a test can stop the services and start them with other settings.
    // Members are destroyed in reverse order, so the services go before the settings and the model
    // declared above.
    std::unique_ptr<RunningServices> services;
    std::string drawing;
};

TEST_F(HostileClients, AnOversizeChunkedBodyIsRefusedAsSoonAsItPassesTheLimit) {
    const long peakBefore = PeakResidentKilobytes();
    RawClient client(services->Port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.Send(ChunkedHead()));
    // The size line is hexadecimal: 10000 is 65536, the number of spaces that follow.
    const std::string chunk = "10000\r\n" + std::string(65536, ' ') + "\r\n";
    size_t sent = 0;
    // Up to 1 GiB, unless the server has had enough long before.
    while (sent < (size_t(1) << 30) && client.Send(chunk)) sent += 65536;
    const std::string answer = client.Receive(2s);
    std::cout << "oversize chunked body: the client got " << sent / 1024 << " KiB through before the refusal\n";
    // Counts the bytes the kernel took over, which can be more than the server has read, so the
    // bound of 16 MiB is a loose one.
    EXPECT_LT(sent, size_t(16) << 20);
    // A server that closes with unread bytes pending resets the connection, and the reset can
    // discard its answer before the client reads it. An empty answer is therefore accepted.
    if (!answer.empty()) {
        // rfind with position 0 matches just at the start, so this asks whether the answer begins
        // with the status line.
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    }
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 64 * 1024);
    EXPECT_GT(TimeValidRequest(), 0);
}

TEST_F(HostileClients, AGzipBodyIsHeldToTheLimitAsItDecompresses) {
    const std::string bomb = MisbehavingServer::GzipOfZeros(size_t(256) << 20);
    // Read after the compressed body is built, so that building it is not charged to the services.
    // Unpacking 256 MiB whole would go far beyond the 64 MiB of growth allowed below.
    const long peakBefore = PeakResidentKilobytes();
    const httplib::Headers headers = {{"Content-Encoding", "gzip"}};
    httplib::Client client = services->Client();
    const httplib::Result answer = client.Post(kRecognizePath, headers, bomb, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 64 * 1024);
    EXPECT_GT(TimeValidRequest(), 0);
}

TEST_F(HostileClients, SlowHeaderClientsAreCutOffAndNeverHoldUpValidRequests) {
    // Eight times the four workers: if a half-sent request held a worker, none would be left for
    // the valid drawings.
    constexpr int kSlowClients = 32;
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(std::make_unique<RawClient>(services->Port()));
        // Sends the request line but not the blank line that ends the headers, so the request
        // stays incomplete.
        ASSERT_TRUE(slow.back()->Send(std::string("POST ") + kRecognizePath + " HTTP/1.1\r\n"));
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        // One header byte per client every 200 ms: each read alone is quick, the headers never end.
        while (trickling) {
            // The result is ignored because sending fails for clients that have been cut off
            // already, which is what the test waits for.
            for (auto& client : slow) client->Send("X");
            std::this_thread::sleep_for(200ms);
        }
    });
    const double slowest = SlowestOfValidRequests(20);
    int cutOff = 0;
    // The trickle is still running here on purpose. If it stopped first, a timeout on idle
    // connections could close them, and the test would no longer show that the total time for
    // reading a request is limited.
    for (auto& client : slow) cutOff += client->ClosedByServer(3s);
    trickling = false;
    // The thread uses the clients in slow, so it has to end before they are destroyed.
    trickle.join();
    std::cout << kSlowClients << " slow-header clients: slowest of 20 valid requests " << slowest * 1000
              << " ms; " << cutOff << " cut off within the 1.5 s read limit (+3 s)\n";
    EXPECT_GT(slowest, 0) << "a valid request was not answered";
    EXPECT_LT(slowest, 5.0);
    EXPECT_EQ(cutOff, kSlowClients);
}

TEST_F(HostileClients, TwoThousandIdleConnectionsLeaveValidRequestsAnswered) {
    // Both ends of each connection belong to this process, so the test can need about 4000 file
    // descriptors at once.
    constexpr int kIdle = 2000;
    const long peakBefore = PeakResidentKilobytes();
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawClient>(services->Port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    const double slowest = SlowestOfValidRequests(20);
    std::cout << kIdle << " idle connections: slowest of 20 valid requests " << slowest * 1000 << " ms, memory +"
              << (PeakResidentKilobytes() - peakBefore) / 1024 << " MiB\n";
    EXPECT_GT(slowest, 0) << "a valid request was not answered";
    EXPECT_LT(slowest, 5.0);
    // The services let idle connections go after the keep-alive time (2 s).
    int closed = 0;
    // One deadline for the whole set, not six seconds for each connection. Once it has passed, the
    // remaining ones still get a look of 10 ms, enough to notice a close that has already
    // happened.
    const auto until = Clock::now() + 6s;
    for (auto& client : idle) closed += client->ClosedByServer(std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now())) + 10ms);
    EXPECT_EQ(closed, kIdle);
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024);
}

TEST_F(HostileClients, ConnectionsBeyondTheLimitAreAnsweredBusyAndTheServiceGoesOn) {
    // The limit is taken from the settings when the services are built, so the fixture's services
    // are stopped and built anew.
    services.reset();
    config.connections.maxConnections = 20;
    services = std::make_unique<RunningServices>(config, model.Load());
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 20; ++i) held.push_back(std::make_unique<RawClient>(services->Port()));
    std::this_thread::sleep_for(200ms);  // the services have taken them all
    RawClient extra(services->Port());
    // The twenty held connections fill the limit, so the next one is told 503 without having sent
    // a request.
    EXPECT_EQ(extra.Receive(2s).rfind("HTTP/1.1 503", 0), 0u);
    held.clear();
    // Gives the services time to notice the closed connections and free their places.
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(TimeValidRequest(), 0);
}

TEST_F(HostileClients, TheCostliestValidRequestsDoNotStarveOrdinaryDrawings) {
    nlohmann::json ink = nlohmann::json::array();
    // Makes 1000 strokes of 99 points, 99,000 points in all. The x values stay between 100 and 979
    // and the y values between 0 and 98, so no number takes more than three digits.
    for (int s = 0; s < 1000; ++s) {
        nlohmann::json xs = nlohmann::json::array(), ys = nlohmann::json::array(), ts = nlohmann::json::array();
        for (int p = 0; p < 99; ++p) {
            // Short numbers, so that the most points there may be fit in the largest body there may be.
            xs.push_back(100 + (s * 7 + p * 13) % 880);
            ys.push_back((s * 11 + p * 17) % 99);
            ts.push_back(0);
        }
        ink.push_back({xs, ys, ts});
    }
    const std::string costly = RequestBody(ink);
    // If the body outgrew 1 MiB, the test would be measuring a refusal instead of the costliest
    // accepted request.
    ASSERT_LE(costly.size(), size_t(1) << 20);
    const double ordinaryAlone = SlowestOfValidRequests(5);
    const auto began = Clock::now();
    ASSERT_EQ(services->Recognize(costly)->status, 200);
    const double costlyAlone = std::chrono::duration<double>(Clock::now() - began).count();

    // With eight clients the limit below is sixteen times the lone cost, but at least 30 s: a
    // request of 1 s gives 30 s, one of 3 s gives 48 s.
    constexpr int kCostlyClients = 8, kCostlyEach = 4;
    // Each client has one costly request in flight at a time, so one waits at most for the
    // others' besides its own: its time limit grows with what one costs alone on this machine
    // (seconds under the sanitizers on a loaded one), twice over.
    const auto costlyTimeLimit = std::max<std::chrono::milliseconds>(
        30s, std::chrono::duration_cast<std::chrono::milliseconds>(2 * kCostlyClients * std::chrono::duration<double>(costlyAlone)));
    std::atomic<int> costlyAnswered{0};
    std::vector<std::thread> flood;
    for (int c = 0; c < kCostlyClients; ++c) {
        flood.emplace_back([&] {
            httplib::Client client = services->Client();
            client.set_read_timeout(costlyTimeLimit);
            for (int r = 0; r < kCostlyEach; ++r) {
                const httplib::Result answer = client.Post(kRecognizePath, costly, "application/json");
                costlyAnswered += answer && answer->status == 200;
            }
        });
    }
    // A head start, so that the costly requests are under way before the ordinary ones are timed.
    std::this_thread::sleep_for(50ms);
    const double ordinaryDuringFlood = SlowestOfValidRequests(20);
    for (std::thread& client : flood) client.join();
    std::cout << "costliest request (1000 strokes x 99 points) " << costlyAlone * 1000 << " ms alone; ordinary drawing "
              << ordinaryAlone * 1000 << " ms alone, slowest of 20 during " << kCostlyClients
              << " clients of costly ones: " << ordinaryDuringFlood * 1000 << " ms\n";
    EXPECT_EQ(costlyAnswered, kCostlyClients * kCostlyEach);
    // Checked apart from the upper bound, which the -1 of a failed drawing would pass.
    EXPECT_GT(ordinaryDuringFlood, 0);
    // An ordinary drawing waits for no heavy request: it has slots of its own.
    EXPECT_LT(ordinaryDuringFlood, std::max(costlyAlone, 0.5));
}

// A request the game's backend must refuse: where it goes, what it carries.
struct BackendAttack {
    std::string what;
    bool post;
    std::string path;  // "{board}" stands for the board's path
    std::string body;
    bool signedIn;  // sent with a valid token, so that the body itself is judged
};

std::string RandomBytes(size_t count, unsigned seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so a failing run can be
    // repeated with the same bytes.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

std::vector<BackendAttack> BackendAttacks() {
    // Well-formed JSON, so it has to be refused for its depth or its type. A parser that calls
    // itself for each level could run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = "{\"events\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    // 39 digits, while the largest 64-bit integer has 20.
    const std::string huge = "123456789012345678901234567890123456789";
    std::vector<BackendAttack> attacks;
    // The six bodies in this loop go to three endpoints, which gives 18 entries; the twelve single
    // ones after it make 30.
    for (const auto& [endpoint, path, token] :
         {std::tuple{"sign-in", "/signin", false}, {"score", "/leaderboard/doodle_atlas_online/scores", true},
          {"analytics", "/analytics", true}}) {
        // A std::string, because the endpoint is a plain character pointer and could not be joined
        // to a literal with +.
        const std::string name = endpoint;
        attacks.push_back({name + ": random bytes", true, path, RandomBytes(4096, 7), token});
        attacks.push_back({name + ": nesting 100,000 deep", true, path, deep, token});
        attacks.push_back({name + ": an object nesting 5,000 deep", true, path, deepObject, token});
        attacks.push_back({name + ": 2 MiB body", true, path, "{\"x\":\"" + std::string(2 << 20, 'a') + "\"}", token});
        // The byte c3 opens a two-byte character, but 28 is no continuation byte, and ff does not
        // occur in UTF-8 at all.
        attacks.push_back({name + ": invalid UTF-8", true, path, "{\"name\":\"\xc3\x28\xff\"}", token});
        attacks.push_back({name + ": a list", true, path, "[1,2,3]", token});
    }
    attacks.push_back({"sign-in: a huge number as the install", true, "/signin", "{\"installId\":" + huge + ",\"token\":1e999}", false});
    attacks.push_back({"score: a huge score", true, "/leaderboard/doodle_atlas_online/scores", "{\"score\":" + huge + "}", true});
    // Correct JSON grammar, but beyond the largest double, which is about 1.8e308.
    attacks.push_back({"score: 1e999", true, "/leaderboard/doodle_atlas_online/scores", "{\"score\":1e999}", true});
    // The score itself is fine, so the refusal has to come from the missing token.
    attacks.push_back({"score: no token", true, "/leaderboard/doodle_atlas_online/scores", "{\"score\":5}", false});
    attacks.push_back({"analytics: a huge line number", true, "/analytics", "{\"events\":[{\"seq\":" + huge + "}]}", true});
    attacks.push_back({"analytics: 1e999 as the line", true, "/analytics", "{\"events\":[{\"seq\":1e999}]}", true});
    attacks.push_back({"analytics: no token", true, "/analytics", "{\"events\":[]}", false});
    attacks.push_back({"board: a huge count", false, "/leaderboard/doodle_atlas_online?top=" + huge, "", false});
    attacks.push_back({"board: a name of random bytes", false, "/leaderboard/%FF%00%0A?top=5", "", false});
    attacks.push_back({"messages: a huge line number", false, "/messages?topic=org.doodleatlas.game&after=" + huge, "", false});
    attacks.push_back({"messages: a huge wait", false, "/messages?topic=org.doodleatlas.game&wait=" + huge, "", false});
    // Sent with an install's valid token and a complete message, so what must be refused here is
    // the right to publish.
    attacks.push_back({"messages: publishing without the operator's token", true, "/messages",
                       "{\"topic\":\"org.doodleatlas.game\",\"title\":\"x\",\"body\":\"y\"}", true});
    return attacks;
}

constexpr int kFlooders = 16;
constexpr int kPlayers = 200;

struct FloodFigures {
    long refused = 0, otherwise = 0;  // bad requests answered 4xx, and answered in any other way
    int answered = 0;                 // players whose sign-in, score and board read all succeeded
    double slowest = 0, mean = 0, seconds = 0;
};

// Bad requests from kFlooders clients for as long as kPlayers players in turn sign in, submit a
// score and read the board.
FloodFigures Flood(const Backend& backend, const Account& flooder, const std::vector<BackendAttack>& attacks) {
    // The flag and the two counters are shared with the flooding threads and are atomic for that
    // reason; the figures further down are touched by the calling thread alone.
    std::atomic<bool> flooding{true};
    std::atomic<long> refused{0}, otherwise{0};
    std::vector<std::thread> flood;
    for (int f = 0; f < kFlooders; ++f) {
        flood.emplace_back([&, f] {
            // Starting at its own index makes the flooders send different entries at the same
            // moment: flooder 15 begins with entry 15 of 30 and comes round to entry 0 after entry
            // 29. The flag is read between requests, so the one in flight is still finished and
            // counted.
            for (size_t i = f; flooding; ++i) {
                const BackendAttack& attack = attacks[i % attacks.size()];
                const std::string token = attack.signedIn ? flooder.token : "";
                const Answer answer = attack.post ? backend.Post(attack.path, attack.body, token) : backend.Get(attack.path, token);
                (answer.status >= 400 && answer.status < 500 ? refused : otherwise)++;
            }
        });
    }
    FloodFigures figures;
    const auto began = Clock::now();
    double total = 0;
    for (int p = 0; p < kPlayers; ++p) {
        const auto asked = Clock::now();
        const Account player = backend.SignIn();
        const Answer score =
            backend.Post("/leaderboard/doodle_atlas_online/scores", "{\"score\":" + std::to_string(100 + p) + "}", player.token);
        const Answer board = backend.Get("/leaderboard/doodle_atlas_online?top=10");
        // Covers the player's three requests together, so slowest and mean are times for a whole
        // visit and not for one request.
        const double took = std::chrono::duration<double>(Clock::now() - asked).count();
        figures.slowest = std::max(figures.slowest, took);
        total += took;
        figures.answered += !player.token.empty() && score.status == 200 && board.status == 200;
    }
    // Cleared after the last player, so that the flood lasts for all of them. The threads refer to
    // locals of this function and must be joined before it returns.
    flooding = false;
    for (std::thread& client : flood) client.join();
    // Taken after the joins, so the time also covers the last bad requests that are counted in
    // refused.
    figures.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    figures.mean = total / kPlayers;
    figures.refused = refused;
    figures.otherwise = otherwise;
    return figures;
}

// The game's backend, flooded from many clients with bodies and queries no game sends, while
// one player signs in, submits a score and reads the board over and over.
TEST(HostileBackendClients, EveryBadRequestIsRefusedWith4xxWhileValidOnesAreAnsweredInBoundedTime) {
    ServiceConfig config;
    config.workers = 4;
    const Backend backend(config);
    ASSERT_TRUE(backend.Running());
    const Account flooder = backend.SignIn();
    const std::vector<BackendAttack> attacks = BackendAttacks();
    // Sends each entry once by itself first, so that a failure is reported with its name; the
    // floods keep nothing but counts.
    for (const BackendAttack& attack : attacks) {
        SCOPED_TRACE(attack.what);
        const Answer answer = attack.post ? backend.Post(attack.path, attack.body, attack.signedIn ? flooder.token : "")
                                          : backend.Get(attack.path, attack.signedIn ? flooder.token : "");
        EXPECT_GE(answer.status, 400);
        EXPECT_LT(answer.status, 500);
        EXPECT_TRUE(answer.body.is_object() && answer.body.contains("error")) << answer.body;
    }

    // Two floods one after the other: the second one may not need more memory than the first.
    const long residentBefore = ResidentKilobytes();
    const FloodFigures first = Flood(backend, flooder, attacks);
    const long residentAfterFirst = ResidentKilobytes();
    const FloodFigures second = Flood(backend, flooder, attacks);
    const long residentAfter = ResidentKilobytes();
    for (const FloodFigures& flood : {first, second}) {
        std::cout << kFlooders << " clients of bad requests: " << flood.refused << " refused with 4xx in " << flood.seconds
                  << " s (" << long(flood.refused / flood.seconds) << " a second), " << flood.otherwise
                  << " answered otherwise; " << kPlayers << " valid sign-in + score + board meanwhile, slowest "
                  << flood.slowest * 1000 << " ms, mean " << flood.mean * 1000 << " ms\n";
        // One success or server error among thousands of bad requests is enough to fail here.
        EXPECT_EQ(flood.otherwise, 0);
        EXPECT_GT(flood.refused, 0);
        EXPECT_EQ(flood.answered, kPlayers);
        EXPECT_LT(flood.slowest, 5.0);
    }
    std::cout << "memory of the test process (backend and its clients): " << residentBefore / 1024 << " MiB before, "
              << residentAfterFirst / 1024 << " MiB after one flood, " << residentAfter / 1024 << " MiB after two\n";
    // The first flood may add more, for threads, buffers and accounts that are set up once. The
    // second is held to 64 MiB, so memory that grows with the number of requests shows up there.
    EXPECT_LT(residentAfterFirst - residentBefore, 256 * 1024);
    EXPECT_LT(residentAfter - residentAfterFirst, 64 * 1024);
}

// Bytes that are no HTTP at all, from many connections at once: each one answered 400 or
// hung up on, never a success or a server error, and the backend answers a player after it.
TEST(HostileBackendClients, RandomBytesInsteadOfRequestsAreRefusedOrHungUpOn) {
    const Backend backend;
    ASSERT_TRUE(backend.Running());
    constexpr int kClients = 64;
    int refusedOrClosed = 0;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<RawClient>(backend.Port()));
        // The blank line ends what would be the headers, so the server can judge the bytes without
        // waiting for more. Each client has its own seed, from 100 to 163. A failed send is
        // ignored, as the server may hang up early.
        clients.back()->Send(RandomBytes(8192, 100 + c) + "\r\n\r\n");
    }
    const auto until = Clock::now() + 5s;
    for (auto& client : clients) {
        // All clients share the five seconds; a negative rest is raised to zero, and the added 10
        // ms still lets the later ones be read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        const std::string answer = client->Receive(std::max(0ms, left) + 10ms);
        // An empty answer can mean a close or just silence until the deadline, so the socket is
        // looked at once more and counts only if it is closed.
        refusedOrClosed += answer.empty() ? client->ClosedByServer(10ms) : answer.rfind("HTTP/1.1 4", 0) == 0;
    }
    EXPECT_EQ(refusedOrClosed, kClients);
    EXPECT_FALSE(backend.SignIn().token.empty());
}

TEST(ServiceLog, ControlCharactersInLoggedValuesAreEscaped) {
    struct Case {
        std::string raw, logged;
    };
    // Backslashes are doubled, so a real newline and a typed backslash with an n stay distinct in
    // the log. The bytes c2 9b form one control character, U+009B, and become one escape, while
    // the two letters of the last case pass unchanged. Its neighbour is split into two literals
    // because a hex escape would otherwise swallow the following 2.
    const Case cases[] = {
        {"/a\nforged line", "/a\\nforged line"},
        {"\x1b[31mred\r\t\\", "\\x1b[31mred\\r\\t\\\\"},
        {"\x7f\x01", "\\x7f\\x01"},
        {"\xc2\x9b" "2J", "\\u009b2J"},
        {"Gr\xc3\xbc\xc3\x9f", "Gr\xc3\xbc\xc3\x9f"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::Printable(c.raw), c.logged);

    FixtureModel model;
    ServiceConfig config;
    const RunningServices services(config, model.Load());
    std::ostringstream logged;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
    // The log outlives this test, while the sink writes to a local stream. It is therefore removed
    // again before the assertions, which could leave the function early.
    ServiceHost::Log()->sinks().push_back(sink);
    ServiceHost::Log()->set_level(spdlog::level::debug);
    httplib::Client client = services.Client();
    // The escapes decode to a newline, an escape character and an opening bracket, which would
    // start a second log line and a terminal command if written raw.
    const httplib::Result answer = client.Get("/nowhere%0A2026-12-25%20forged%1B%5B2J");
    ServiceHost::Log()->set_level(spdlog::level::off);
    ServiceHost::Log()->sinks().pop_back();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    const std::string log = logged.str();
    EXPECT_NE(log.find("/nowhere\\n2026-12-25 forged\\x1b[2J"), std::string::npos) << log;
    // The single newline is the one that ends the log entry; an unescaped one from the path would
    // make it two.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

}  // namespace
}  // namespace server::testing
