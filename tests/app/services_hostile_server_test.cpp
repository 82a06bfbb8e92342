#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "HostileServerFaults.h"
#include "ScreenDump.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Fault = HostileServerFault;

// The game's own memory stays well under this whatever the server sends; the sanitizer build
// carries its shadow memory on top.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryLimitKilobytes = 1536L * 1024;
#else
constexpr long kMemoryLimitKilobytes = 512L * 1024;
#endif

// Seconds on the game clock before the first look: a silent server has not failed by then. An
// answer that fails at once has: before that look the game clock stands still until every request
// has its answer (up to kSettleSeconds of real time, which a loaded machine may need), so no time
// limit can be what failed it. The last look comes a little after the client's time limit.
constexpr double kFirstLook = 3;
constexpr double kSettleSeconds = 60;
constexpr double kPastTheLimit = 5;

// One web client of the game: what sets it going, which requests it sends, the log line that
// says it failed and what the player is left with.
struct WebClientCase {
    std::string name;
    std::string path;  // the start of the paths of its requests, the ones that meet the fault
    std::string start;  // script lines that make the client send
    std::string failureLog;
    double timeLimitSeconds;  // of the client's requests
    std::function<void(const json& objects, const std::vector<std::string>& log)> afterwards;
    // The backend's clients never follow a redirect (it would carry the token elsewhere); the
    // country lookup follows plain ones up to the web client's limit.
    bool followsRedirects = false;
    // A download of bytes cannot tell a wrong video from a right one; it keeps what came whole.
    bool readsContent = true;
};

std::string Script(const std::vector<json>& commands) {
    std::string script;
    for (const json& command : commands) script += command.dump() + "\n";
    return script;
}

// The backend's answers to every request the fault is not meant for: a sign-in is granted, the
// configuration lists one promotion whose video is on this server, anything else is not found.
MisbehavingServer::Behaviour Otherwise() {
    return [](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
        std::string head;
        if (!MisbehavingServer::ReadRequestHead(socket, stopping, &head)) return;
        const std::string path = MisbehavingServer::PathOf(head);
        std::string status = "200 OK", body;
        if (path == "/signin") {
            body = json{{"installId", std::string(32, 'a')}, {"token", std::string(64, 'b')}}.dump();
        } else if (path.rfind("/config", 0) == 0) {
            const std::string promotion =
                "3-" + server.Url("/promotions/3.mp4") + "-https://store.example.org/pyramid-Pyramid Painter";
            body = json{{"values", {{"ad_inhouse", promotion}}}}.dump();
        } else {
            status = "404 Not Found";
            body = R"({"error":"not found"})";
        }
        server.Send(socket, MisbehavingServer::Closed("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                                                      std::to_string(body.size()) + "\r\n") +
                                "\r\n" + body);
    };
}

bool Logged(const std::vector<std::string>& log, const std::string& start) {
    for (const std::string& line : log) {
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

struct Outcome {
    HeadlessRun run;
    std::vector<std::string> firstLog, log;  // up to the first look, and all of it
    json objects;                            // at the last look
    double seconds = 0;
};

std::vector<std::string> LogOf(const std::string& dumpLine) {
    std::vector<std::string> log;
    const json dump = json::parse(dumpLine, nullptr, false);
    if (dump.is_object() && dump.contains("log")) {
        for (const json& line : dump["log"]) log.push_back(line.get<std::string>());
    }
    return log;
}

Outcome Play(const WebClientCase& client, const Fault& fault, int index) {
    MisbehavingServer server(MisbehavingServer::ByPath(client.path, fault.behaviour, Otherwise()));
    const fs::path dir = fs::temp_directory_path() / ("doodle-atlas-hostile-" + std::to_string(getpid()) + "-" +
                                                      client.name.substr(0, client.name.find(' ')) + "-" + std::to_string(index));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "services.json") << json{{"servicesUrl", server.Url("")}, {"urlCountry", server.Url("")},
                                                 {"messagesWaitSeconds", 0}, {"notificationsAllowed", true}}
                                                .dump();
    std::vector<json> firstLook = {{{"wait", kFirstLook}}};
    if (fault.failsAtOnce) firstLook.push_back({{"settle", kSettleSeconds}});
    firstLook.push_back({{"dump", json::array({"log"})}});
    const std::string script =
        client.start + Script(firstLook) +
        Script({{{"wait", client.timeLimitSeconds + kPastTheLimit - kFirstLook}}, {{"dump", json::array({"objects", "log"})}}});
    const auto began = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.run = HeadlessRun::Start(dir / "data", script, "--services " + (dir / "services.json").string());
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (outcome.run.lines.size() == 2) {
        outcome.firstLog = LogOf(outcome.run.lines[0]);
        outcome.log = outcome.firstLog;
        for (const std::string& line : LogOf(outcome.run.lines[1])) outcome.log.push_back(line);
        outcome.objects = json::parse(outcome.run.lines[1])["objects"];
    }
    fs::remove_all(dir);
    return outcome;
}

std::string OnTheMenu(const std::vector<json>& more = {}) {
    std::vector<json> commands = {{{"pref", {{"key", "FirstOpent"}, {"int", 1}}}}, {{"load", "MainMenu"}}};
    commands.insert(commands.end(), more.begin(), more.end());
    return Script(commands);
}

json State(const json& objects, const std::string& component) { return ScreenDump::State(objects, component); }

const std::vector<WebClientCase>& Clients() {
    static const std::vector<WebClientCase> clients = {
        {"remote configuration", "/config", OnTheMenu(), "warning: Fetch encountered an error.", 10,
         [](const json& objects, const std::vector<std::string>&) { EXPECT_EQ(State(objects, "ServiceControl")["timerad"], 30.0); }},
        {"sign-in", "/signin", OnTheMenu(), "warning: Sign-in failed: ", 10,
         [](const json& objects, const std::vector<std::string>&) { EXPECT_EQ(State(objects, "ServiceControl")["signedIn"], false); }},
        {"message feed", "/messages", OnTheMenu(), "warning: SubscribeAsync encounted an error.", 10,
         [](const json& objects, const std::vector<std::string>&) { EXPECT_EQ(State(objects, "ServiceControl")["subscribed"], false); }},
        // A first launch goes into the first level, whose loading is an analytics event.
        {"analytics upload", "/analytics", "", "warning: Analytics: upload of lines ", 10,
         [](const json& objects, const std::vector<std::string>&) { EXPECT_EQ(State(objects, "ServiceControl")["analyticsUploadedUpTo"], 0); }},
        {"leaderboard", "/leaderboard",
         OnTheMenu({{{"wait", 1}}, {{"click", "Canvas/TopBar/LeaderboardButton"}}}),
         "warning: Leaderboard top entries failed: ", 10,
         [](const json& objects, const std::vector<std::string>&) {
             const json* status = ScreenDump::At(objects, "Canvas/PanelLeaderboard/Content/Board/Status");
             ASSERT_NE(status, nullptr);
             EXPECT_EQ(status->value("text", ""), "No connection. Connect to the internet to see the leaderboard.");
         }},
        {"country lookup", "/json/",
         Script({{{"pref", {{"key", "LastWinLevelKey"}, {"int", 20}}}}}) + OnTheMenu(), "warning: country lookup: ", 5,
         [](const json& objects, const std::vector<std::string>&) {
             const json lookup = State(objects, "GetCountryCode");
             EXPECT_EQ(lookup["countryCode"], "");
             EXPECT_EQ(lookup["waiting"], false);
         },
         true},
        // The list comes with the configuration; its video is kept only when it came whole.
        {"promotion video download", "/promotions/", OnTheMenu(), "warning: download error ", 120,
         [](const json&, const std::vector<std::string>& log) { EXPECT_FALSE(Logged(log, "info: File Saved!")); },
         true, false},
    };
    return clients;
}

class HostileServerTest : public ::testing::TestWithParam<size_t> {};

// Every fault at once against one client: the game runs past the client's time limit, the client's
// failure is logged within its time limit, the player is left with the game's no-network
// state, and neither time nor memory grows with what the server sends.
TEST_P(HostileServerTest, TheClientFailsWithinItsLimitsAndTheGameGoesOn) {
    const WebClientCase& client = Clients()[GetParam()];
    MisbehavingServer redirectTarget(
        MisbehavingServer::AnswersOnce(MisbehavingServer::Closed("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n") + "\r\n"));
    const std::vector<Fault> faults = Fault::All(redirectTarget.Url());
    std::vector<std::future<Outcome>> plays;
    for (size_t i = 0; i < faults.size(); ++i) {
        plays.push_back(std::async(std::launch::async, Play, std::cref(client), std::cref(faults[i]), int(i)));
    }
    for (size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(client.name + ", " + faults[i].what);
        const Outcome outcome = plays[i].get();
        ASSERT_EQ(outcome.run.status, 0) << outcome.run.errors;
        ASSERT_EQ(outcome.run.lines.size(), 2u) << outcome.run.errors;
        if (!client.readsContent && faults[i].wrongContentOnly) {
            EXPECT_TRUE(Logged(outcome.log, "info: File Saved!")) << json(outcome.log).dump(1);
        } else {
            EXPECT_EQ(Logged(outcome.firstLog, client.failureLog), faults[i].failsAtOnce) << json(outcome.firstLog).dump(1);
            EXPECT_TRUE(Logged(outcome.log, client.failureLog)) << json(outcome.log).dump(1);
            client.afterwards(outcome.objects, outcome.log);
        }
        EXPECT_LT(outcome.run.peakChildKilobytes, kMemoryLimitKilobytes) << "the game's memory grew with the answer";
        EXPECT_LT(outcome.seconds, 120) << "frames waited for the server";
        std::cout << client.name << ", " << faults[i].what << ": " << client.timeLimitSeconds + kPastTheLimit << " s of play in " << outcome.seconds
                  << " s, peak of the game runs so far " << outcome.run.peakChildKilobytes / 1024 << " MiB\n";
    }
    EXPECT_EQ(redirectTarget.Connections(), client.followsRedirects ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Game, HostileServerTest, ::testing::Range(size_t(0), Clients().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : Clients()[info.param].name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
