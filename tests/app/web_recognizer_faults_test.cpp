#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessRun.h"
#include "HostileServerFaults.h"

namespace {

// The game's own memory stays well under this whatever the server sends; the sanitizer build
// carries its shadow memory on top.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryLimitKilobytes = 1536L * 1024;
#else
constexpr long kMemoryLimitKilobytes = 512L * 1024;
#endif

using Behaviour = MisbehavingServer::Behaviour;
using Fault = HostileServerFault;

constexpr const char* kPanel = "Canvas/PanelNoInternet";

bool ActiveObject(const nlohmann::json& objects, const std::string& path) {
    for (const nlohmann::json& object : objects) {
        if (object["path"] == path || ActiveObject(object.value("children", nlohmann::json::array()), path)) return true;
    }
    return false;
}

std::string CircleStroke() {
    std::ostringstream stroke;
    stroke << "{\"stroke\": [";
    for (int i = 0; i <= 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        stroke << (i ? "," : "") << "[" << std::lround(540 + 150 * std::cos(a)) << ","
               << std::lround(1420 + 150 * std::sin(a)) << "]";
    }
    stroke << "]}\n";
    return stroke.str();
}

// The first two requests (the board's warm-up and one drawing) meet the fault; later ones are
// answered as the service would, naming a sun, so that the level can still be won.
Behaviour FaultyThenHealed(Behaviour fault) {
    return [fault](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
        if (server.Connections() <= 2) return fault(server, socket, stopping);
        const std::string body = R"(["SUCCESS",[["healed",["sun"],[],{}]]])";
        if (MisbehavingServer::ReadRequestHead(socket, stopping)) {
            server.Send(socket, MisbehavingServer::Closed("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n") + "\r\n" + body);
        }
    };
}

struct Outcome {
    HeadlessRun run;
    size_t serverBytes = 0;
    double seconds = 0;
};

// The game on the web recognizer against the faulty service: the warm-up fails, a drawing
// fails, then a drawing is answered and wins the first level.
Outcome Play(const Fault& fault, int index) {
    MisbehavingServer server(FaultyThenHealed(fault.behaviour));
    auto dir = std::filesystem::temp_directory_path() /
               ("doodle-atlas-web-fault-" + std::to_string(getpid()) + "-" + std::to_string(index));
    std::filesystem::remove_all(dir);
    const std::string closePanel = std::string("{\"click\": \"") + kPanel + "/Card/Ok\"}\n{\"wait\": 0.5}\n";
    const std::string script = "{\"wait\": 2}\n{\"dump\": [\"objects\"]}\n"
                               "{\"wait\": 3}\n{\"dump\": [\"objects\"]}\n" +
                               closePanel + CircleStroke() + "{\"wait\": 5}\n{\"dump\": [\"objects\"]}\n" +
                               closePanel + CircleStroke() + "{\"wait\": 8}\n{\"dump\": [\"prefs\", \"log\"]}\n";
    const auto began = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.run = HeadlessRun::Start(dir, script, "--recognizer web --recognizer-url " + server.Url(""));
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    outcome.serverBytes = server.BytesSent();
    std::filesystem::remove_all(dir);
    return outcome;
}

TEST(WebRecognizerFaults, TheGameStaysResponsiveShowsTheNoNetworkPanelAndPlayGoesOn) {
    MisbehavingServer redirectTarget(
        MisbehavingServer::AnswersOnce(MisbehavingServer::Closed("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n") + "\r\n"));
    const std::vector<Fault> faults =
        Fault::All(redirectTarget.Url());
    std::vector<std::future<Outcome>> plays;
    for (size_t i = 0; i < faults.size(); ++i) {
        plays.push_back(std::async(std::launch::async, Play, std::cref(faults[i]), int(i)));
    }
    for (size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(faults[i].what);
        const Outcome outcome = plays[i].get();
        const HeadlessRun& run = outcome.run;
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.lines.size(), 4u) << run.errors;
        // Two seconds in, only a fault that needs no waiting has shown the panel; at five the
        // warm-up has failed either way, and so has the first drawing five seconds after it.
        EXPECT_EQ(ActiveObject(nlohmann::json::parse(run.lines[0])["objects"], kPanel), faults[i].failsAtOnce);
        EXPECT_TRUE(ActiveObject(nlohmann::json::parse(run.lines[1])["objects"], kPanel));
        EXPECT_TRUE(ActiveObject(nlohmann::json::parse(run.lines[2])["objects"], kPanel));
        const nlohmann::json last = nlohmann::json::parse(run.lines[3]);
        EXPECT_EQ(last["prefs"].value("LastWinLevelKey", -1), 0) << "the healed service's answer did not win";
        int failures = 0;
        for (const nlohmann::json& line : last["log"]) {
            failures += line.dump().find("recognition service failed") != std::string::npos;
        }
        EXPECT_EQ(failures, 2) << last["log"].dump();
        EXPECT_LT(run.peakChildKilobytes, kMemoryLimitKilobytes) << "the game's memory grew with the answer";
        EXPECT_LT(outcome.seconds, 120) << "frames waited for the service";
        std::cout << faults[i].what << ": 20 s of play in " << outcome.seconds << " s, the service sent "
                  << outcome.serverBytes << " bytes, peak of the game runs so far " << run.peakChildKilobytes / 1024
                  << " MiB\n";
    }
    EXPECT_EQ(redirectTarget.Connections(), 0u);
}

}  // namespace
