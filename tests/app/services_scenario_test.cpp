/*
 * Plays the game headless against a local services backend and checks remote configuration, the
 * leaderboard, pushed messages and analytics from outside the process. A test makes its own
 * folder, starts a backend or points the settings at a port without one, starts the game, then
 * sends it clicks, keys and preferences. Results are read from dumps of the screen objects and the
 * log, and in some tests from the backend or the files in the data directory. WaitFor polls those
 * dumps on the game clock and collects log lines into an array the assertions search afterwards.
 * The settings file has to exist before the game starts, and Finish or Kill comes before the
 * game's files are read for the last time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JourneySession.h"
#include "ScreenDump.h"
#include "ServicesBackend.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kLeaderboardButton = "Canvas/TopBar/LeaderboardButton";
// The board's id in the backend's paths. It has to be the board the game itself posts to, or the
// player from the game and the one entered by the test would not be ranked together.
constexpr const char* kBoard = "doodle_atlas_online";

// The process id keeps test runs going on at the same time apart, and the name keeps the tests of
// one run apart, so each test needs its own. Leftovers are cleared here at the start; the tests do
// not remove the folder at the end.
fs::path Folder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("doodle-atlas-services-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game on the menu, past its first launch, with the services' settings of the folder.
std::unique_ptr<JourneySession> StartGame(const fs::path& folder, const fs::path& settings) {
    // The data directory depends on the folder alone, so a second call with the same folder
    // continues with the files of the first game. The analytics test restarts the game this way.
    auto game = std::make_unique<JourneySession>(folder / "data", std::vector<std::string>{"--services", settings.string()});
    game->Send({{"pref", {{"key", "FirstOpent"}, {"int", 1}}}});
    game->Send({{"load", "MainMenu"}});
    return game;
}

// Matches a whole line, level prefix included. Use LoggedStart when the end of the line varies.
bool Logged(const json& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

bool LoggedStart(const json& log, const std::string& start) {
    return std::any_of(log.begin(), log.end(), [&](const json& line) { return line.get<std::string>().rfind(start, 0) == 0; });
}

// Waits on the game clock until `done` holds for a dump, at most `seconds`; the last dump.
template <class Done>
json WaitFor(JourneySession& game, double seconds, Done done, json* log = nullptr) {
    // The return value does not tell whether `done` held: after a timeout it is simply the last
    // dump, so callers check the values again. Looks come every half second starting at 0, so a
    // limit of 5 gives up to 11 of them.
    json dump;
    for (double waited = 0; waited <= seconds; waited += 0.5) {
        dump = game.Dump({"objects", "log"});
        // Has to come before the log is read: indexing a null json turns it into an object, and
        // the callers' is_null checks would then miss the failed dump.
        if (dump.is_null()) return dump;
        // Lines are added before `done` is called, so a predicate that captures the same array by
        // reference already sees the lines of this dump.
        if (log) for (const auto& line : dump["log"]) log->push_back(line);
        if (done(dump)) return dump;
        game.Wait(0.5);
    }
    return dump;
}

json Services(const json& dump) { return ScreenDump::State(dump["objects"], "ServiceControl"); }

// A file that cannot be opened reads as an empty string, on which json::parse throws.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- Remote configuration ----

TEST(ServicesScenario, AFetchedSpacingOf45SecondsBecomesTheInterstitialGap) {
    const fs::path folder = Folder("config45");
    ServicesBackend backend(folder, {{"remoteConfig", {{"adduration", "45"}}}});
    ASSERT_FALSE(backend.url().empty());
    auto game = StartGame(folder, backend.gameSettings());
    json log = json::array();
    // 45 differs from the 30 seconds that stay in place when no usable value arrives, so the
    // starting value cannot end this wait.
    const json dump = WaitFor(*game, 5, [](const json& d) { return Services(d).value("timerad", 0.0) == 45.0; }, &log);
    ASSERT_FALSE(dump.is_null()) << game->Errors();
    EXPECT_EQ(Services(dump)["timerad"], 45.0);
    EXPECT_TRUE(Logged(log, "info: Fetching data...")) << log.dump(1);
    EXPECT_TRUE(Logged(log, "info: Fetch completed successfully!")) << log.dump(1);
    EXPECT_EQ(ScreenDump::State(dump["objects"], "ShowAds").empty(), false);
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

TEST(ServicesScenario, AnUnreachableBackendLeavesThirtySecondsAndLogsTheError) {
    const fs::path folder = Folder("unreachable");
    // No backend is started on this port, so the game's requests find nobody there.
    ServicesBackend::WriteGameSettings(folder, "http://127.0.0.1:" + std::to_string(ServicesBackend::FreePort()));
    auto game = StartGame(folder, folder / "services.json");
    json log = json::array();
    // The failed login ends the wait, and the fetch warnings checked below must be in the log by
    // then too.
    const json dump = WaitFor(*game, 5, [&](const json&) { return Logged(log, "info: Login failed"); }, &log);
    ASSERT_FALSE(dump.is_null()) << game->Errors();
    EXPECT_EQ(Services(dump)["timerad"], 30.0);
    EXPECT_EQ(Services(dump)["signedIn"], false);
    EXPECT_TRUE(Logged(log, "warning: Fetch encountered an error.")) << log.dump(1);
    EXPECT_TRUE(Logged(log, "warning: Fetch failed for unknown reason")) << log.dump(1);
    EXPECT_TRUE(LoggedStart(log, "warning: Fetch error: ")) << log.dump(1);
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

class SpacingOutOfRangeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SpacingOutOfRangeTest, KeepsThirtySecondsAndIsLogged) {
    const std::string value = GetParam();
    // The hash gives each value its own folder without putting its characters, such as the dot of
    // "4.5", into the path.
    const fs::path folder = Folder("spacing" + std::to_string(std::hash<std::string>()(value)));
    ServicesBackend backend(folder, {{"remoteConfig", {{"adduration", value}}}});
    auto game = StartGame(folder, backend.gameSettings());
    json log = json::array();
    // The fetch itself succeeds here; only the value is refused. Waiting for that line makes sure
    // the 30 seconds below are seen after the value arrived and not before.
    const json dump = WaitFor(*game, 5, [&](const json&) { return Logged(log, "info: Fetch completed successfully!"); }, &log);
    ASSERT_FALSE(dump.is_null()) << game->Errors();
    EXPECT_EQ(Services(dump)["timerad"], 30.0);
    EXPECT_TRUE(LoggedStart(log, "warning: adduration \"" + value + "\" is not a whole number of seconds within 1..3600"))
        << log.dump(1);
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

// 0 and 3601 sit just outside the two ends of 1..3600, -5 is negative, 4.5 is a number but not a
// whole one, and "soon" is no number at all.
INSTANTIATE_TEST_SUITE_P(Services, SpacingOutOfRangeTest, ::testing::Values("0", "-5", "3601", "4.5", "soon"));

// ---- Leaderboard ----

TEST(ServicesScenario, AnOnlineGamesScoreReachesTheLeaderboardAndTheRankComesBack) {
    const fs::path folder = Folder("leaderboard");
    ServicesBackend backend(folder, json::object());
    ASSERT_FALSE(backend.url().empty());
    // Another player is already on the board.
    const json other = backend.Post("/signin", json::object());
    ASSERT_TRUE(other.is_object());
    // Entered with the other player's own token before the game starts. Its 7 points beat the 0
    // the game's player will get, which makes the expected rank 2.
    ASSERT_TRUE(backend.Post(std::string("/leaderboard/") + kBoard + "/scores",
                             {{"score", 7}, {"name", "Mika"}, {"country", "JP"}}, other["token"].get<std::string>())
                    .is_object());

    auto game = StartGame(folder, backend.gameSettings());
    game->Send({{"pref", {{"key", "LastWinLevelKey"}, {"int", 9}}}});
    game->Send({{"pref", {{"key", "isUnlockedOnline"}, {"string", "isUnlocked"}}}});
    game->Send({{"pref", {{"key", "TimeIngamePlayOnline"}, {"int", 3}}}});
    // StartGame has already loaded the menu once. Loading it again brings it up with the three
    // preferences above in place.
    game->Send({{"load", "MainMenu"}});
    game->Wait(2);
    game->Send({{"click", "Canvas/PlayerName"}});
    game->Send({{"type", "Ann"}});
    game->Send({{"key", "enter"}});
    json log = json::array();
    // Gives the sign-in time to finish before the Online game starts. The result is not checked
    // here; without a sign-in the wait for a rank below runs out and its assertion fails.
    WaitFor(*game, 5, [](const json& d) { return Services(d).value("signedIn", false); }, &log);
    game->Send({{"click", "Canvas/ButtonOnline"}});
    // A missing or zero lastRank counts as no rank yet. No strokes are sent during the Online
    // game, so it ends with score 0; the 20 seconds leave room for it to run out and for the
    // answer to come back.
    json dump = WaitFor(*game, 20, [](const json& d) { return Services(d).value("lastRank", 0) > 0; }, &log);
    ASSERT_FALSE(dump.is_null()) << game->Errors();
    EXPECT_EQ(Services(dump)["lastRank"], 2) << log.dump(1);
    EXPECT_TRUE(Logged(log, "info: Leaderboard update succeeded: score 0, best 0, rank 2")) << log.dump(1);

    // Asks the backend directly, so the stored entry is checked apart from what the game reports
    // about itself.
    const json top = backend.Get(std::string("/leaderboard/") + kBoard + "?top=10");
    ASSERT_TRUE(top.is_object());
    ASSERT_EQ(top["entries"].size(), 2u);
    EXPECT_EQ(top["entries"][0]["name"], "Mika");
    EXPECT_EQ(top["entries"][1]["score"], 0);
    // The name the Online game showed for the player.
    EXPECT_EQ(top["entries"][1]["name"], "Ann");

    // The menu's button shows the board with both entries and the player's rank.
    game->Send({{"load", "MainMenu"}});
    game->Wait(2);
    game->Send({{"click", kLeaderboardButton}});
    // Both values must hold in the same dump, so a panel that has filled in only one of them is
    // not accepted.
    dump = WaitFor(*game, 5, [](const json& d) {
        const json panel = ScreenDump::State(d["objects"], "PanelLeaderboard");
        return panel.value("entries", 0) == 2 && panel.value("rank", 0) == 2;
    });
    const json panel = ScreenDump::State(dump["objects"], "PanelLeaderboard");
    EXPECT_EQ(panel["view"], "board");
    EXPECT_EQ(panel["entries"], 2);
    EXPECT_EQ(panel["rank"], 2);
    EXPECT_EQ(panel["total"], 2);
    // Two entries fill rows up to Row2, so Row3 must not exist.
    EXPECT_NE(ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard/Content/Board/Row2"), nullptr);
    EXPECT_EQ(ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard/Content/Board/Row3"), nullptr);
    // Pictures are taken only when this variable names a folder; no assertion depends on them.
    if (const char* shots = std::getenv("DOODLE_SERVICES_SHOTS")) {
        game->Wait(1);
        game->Send({{"screenshot", (fs::path(shots) / "leaderboard.png").string()}});
    }
    // Escape closes it.
    game->Send({{"key", "escape"}});
    game->Wait(1);
    dump = game->Dump({"objects"});
    EXPECT_EQ(ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard"), nullptr);
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

TEST(ServicesScenario, SignedOutTheBoardAsksToSignInAndShowsTheBoardOnceSignedIn) {
    const fs::path folder = Folder("signin");
    // The port is chosen before any backend exists because the game reads its settings at the
    // start. The backend started later takes the same port, so the running game reaches it without
    // a restart.
    const int port = ServicesBackend::FreePort();
    ServicesBackend::WriteGameSettings(folder, "http://127.0.0.1:" + std::to_string(port));
    auto game = StartGame(folder, folder / "services.json");
    json log = json::array();
    // Opening the board before the first login has failed could meet a sign-in still under way
    // instead of the signed-out state.
    WaitFor(*game, 5, [&](const json&) { return Logged(log, "info: Login failed"); }, &log);

    // Offline: the sign-in step, and a failed sign-in says so and keeps the step.
    game->Send({{"click", kLeaderboardButton}});
    game->Wait(1);
    json dump = game->Dump({"objects"});
    EXPECT_EQ(ScreenDump::State(dump["objects"], "PanelLeaderboard")["view"], "signIn");
    ASSERT_NE(ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard/Content/SignIn/SignInButton"), nullptr);
    game->Send({{"click", "Canvas/PanelLeaderboard/Content/SignIn/SignInButton"}});
    game->Wait(1);
    dump = game->Dump({"objects"});
    const json* message = ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard/Content/SignIn/Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->value("text", ""), "Could not sign in. Check your internet connection and try again.");
    if (const char* shots = std::getenv("DOODLE_SERVICES_SHOTS")) {
        game->Send({{"screenshot", (fs::path(shots) / "signin-failed.png").string()}});
    }
    // Leaving the step shows nothing.
    game->Send({{"click", "Canvas/PanelLeaderboard/Content/SignIn/Later"}});
    game->Wait(1);
    EXPECT_EQ(ScreenDump::At(game->Dump({"objects"})["objects"], "Canvas/PanelLeaderboard"), nullptr);

    // The backend comes up: signing in from the step leads on to the board.
    ServicesBackend backend(folder / "backend", json::object(), port);
    ASSERT_FALSE(backend.url().empty());
    game->Send({{"click", kLeaderboardButton}});
    game->Wait(1);
    if (const char* shots = std::getenv("DOODLE_SERVICES_SHOTS")) {
        game->Send({{"screenshot", (fs::path(shots) / "signin.png").string()}});
    }
    game->Send({{"click", "Canvas/PanelLeaderboard/Content/SignIn/SignInButton"}});
    // The log goes on in the same array, so the success line checked below joins the earlier
    // failure lines.
    dump = WaitFor(*game, 5, [](const json& d) {
        return ScreenDump::State(d["objects"], "PanelLeaderboard").value("view", "") == "board";
    }, &log);
    const json panel = ScreenDump::State(dump["objects"], "PanelLeaderboard");
    EXPECT_EQ(panel["view"], "board");
    EXPECT_EQ(Services(dump)["signedIn"], true);
    EXPECT_TRUE(Logged(log, "info: Login Sucess")) << log.dump(1);
    // The view switching to "board" does not show that the entries have been answered, so the
    // status text is read from a fresh dump a second later.
    game->Wait(1);
    dump = game->Dump({"objects"});
    const json* status = ScreenDump::At(dump["objects"], "Canvas/PanelLeaderboard/Content/Board/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->value("text", ""), "No scores yet. Play an Online game to be the first!");
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

// ---- Messages ----

TEST(ServicesScenario, PushedMessagesAreLoggedEscapedAndCutAfterThePermissionWasAsked) {
    const fs::path folder = Folder("messages");
    // Publishing needs the admin token; the test sends the same one with its message below.
    ServicesBackend backend(folder, {{"adminToken", ServicesBackend::kAdminToken}});
    ASSERT_FALSE(backend.url().empty());
    auto game = StartGame(folder, backend.gameSettings());
    json log = json::array();
    // The message goes to a topic, so it is published only after the game has subscribed.
    json dump = WaitFor(*game, 5, [](const json& d) { return Services(d).value("subscribed", false); }, &log);
    ASSERT_EQ(Services(dump)["subscribed"], true) << log.dump(1);
    const auto permission = std::find(log.begin(), log.end(), "info: RequestPermissionAsync completed");
    const auto subscribed = std::find(log.begin(), log.end(), "info: SubscribeAsync completed");
    ASSERT_NE(permission, log.end());
    ASSERT_NE(subscribed, log.end());
    // Compares positions in the log, which means something only because both lines were found. The
    // iterators are used up here, before the next WaitFor appends to the array and may invalidate
    // them.
    EXPECT_LT(permission - log.begin(), subscribed - log.begin());

    // The title carries an escape character and a line break, the data a line break in its key and
    // a bell in its value, and the body is longer than the log shows.
    const json published = backend.Post("/messages",
                                        {{"topic", "org.doodleatlas.game"},
                                         {"title", "Hi\x1b[31m\nforged: line"},
                                         {"body", std::string(1000, 'x')},
                                         {"link", "https://doodle-atlas.example.org/news"},
                                         {"data", {{"k\n", "v\x07"}}}},
                                        ServicesBackend::kAdminToken);
    ASSERT_TRUE(published.is_object());
    dump = WaitFor(*game, 5, [&](const json&) { return Logged(log, "info: Received a new message"); }, &log);
    // The doubled backslashes stand for a literal backslash in the log, so the control characters
    // appear as text on a single line.
    EXPECT_TRUE(Logged(log, "info: title: Hi\\x1b[31m\\nforged: line")) << log.dump(1);
    // Of the 1000 bytes 200 are shown, which leaves 1000 - 200 = 800 in the note.
    EXPECT_TRUE(Logged(log, "info: body: " + std::string(200, 'x') + "... (800 more bytes)")) << log.dump(1);
    EXPECT_TRUE(Logged(log, "info: link: https://doodle-atlas.example.org/news"));
    EXPECT_TRUE(Logged(log, "info: data:"));
    EXPECT_TRUE(Logged(log, "info:   k\\n: v\\x07")) << log.dump(1);
    // An unescaped line break in the title would have let the sender start a log line of their own
    // with this word.
    EXPECT_FALSE(LoggedStart(log, "forged"));
    EXPECT_EQ(game->Finish(), 0) << game->Errors();

    // The install's token is a secret: the account file is the player's alone, the log never has it.
    const json account = json::parse(ReadFile(folder / "data" / "services-account.json"));
    // An exact comparison: read and write for the owner, and no other permission bit for anyone.
    EXPECT_EQ(fs::status(folder / "data" / "services-account.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(folder / "data" / "game.log").find(account["token"].get<std::string>()), std::string::npos);
}

TEST(ServicesScenario, WithoutThePermissionNoTopicIsSubscribed) {
    const fs::path folder = Folder("nopermission");
    ServicesBackend backend(folder, json::object());
    // Replaces the settings with ones that refuse notifications. It needs the backend's url, so it
    // comes after the backend has started, and before the game reads the file.
    ServicesBackend::WriteGameSettings(folder, backend.url(), /*notifications=*/false);
    auto game = StartGame(folder, backend.gameSettings());
    json log = json::array();
    const json dump =
        WaitFor(*game, 3, [&](const json&) { return Logged(log, "info: Messaging not started: notifications are not allowed"); }, &log);
    EXPECT_EQ(Services(dump)["subscribed"], false);
    EXPECT_TRUE(Logged(log, "warning: RequestPermissionAsync encounted an error.")) << log.dump(1);
    EXPECT_TRUE(Logged(log, "warning: Error.PermissionDenied: notifications not allowed")) << log.dump(1);
    // Checked once the game has said that messaging is not started, so a subscription merely still
    // on its way would not explain the missing line.
    EXPECT_FALSE(LoggedStart(log, "info: SubscribeAsync"));
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
}

// ---- Analytics ----

TEST(ServicesScenario, AnalyticsReachTheBackendExactlyOnceAcrossAKillAndARestart) {
    const fs::path folder = Folder("analytics");
    ServicesBackend backend(folder, json::object());
    ASSERT_FALSE(backend.url().empty());
    // The lines are written before the game starts, so it finds a backlog of 1200 events from its
    // first moment.
    fs::create_directories(folder / "data");
    {
        std::ofstream lines(folder / "data" / "analytics.jsonl");
        for (int i = 0; i < 1200; ++i) lines << json{{"event", "lv_loaded" + std::to_string(i)}, {"params", json::object()}, {"time", i}}.dump() << '\n';
    }
    auto game = StartGame(folder, backend.gameSettings());
    json log = json::array();
    // Ends as soon as at least 500 lines are confirmed, so the kill comes after a recorded part of
    // the upload.
    json dump = WaitFor(*game, 10, [](const json& d) { return Services(d).value("analyticsUploadedUpTo", 0) >= 500; }, &log);
    ASSERT_GE(Services(dump).value("analyticsUploadedUpTo", 0), 500) << log.dump(1);
    const std::string installId = Services(dump)["installId"];
    // Must come before the restart: StartGame builds the new session before the assignment
    // destroys the old one, and a second game on a data directory still in use stops at once.
    game->Kill();

    game = StartGame(folder, backend.gameSettings());
    // Counted anew on each look, because the running game can add events of its own to the 1200
    // and move the goal.
    auto lineCount = [&] {
        std::ifstream in(folder / "data" / "analytics.jsonl");
        return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
    };
    dump = WaitFor(*game, 20, [&](const json& d) { return Services(d).value("analyticsUploadedUpTo", 0) >= lineCount(); }, &log);
    ASSERT_FALSE(dump.is_null()) << game->Errors();
    // The same install id after the restart shows that the account was kept. The resend below
    // relies on it, since it counts on the backend knowing these lines from this install.
    EXPECT_EQ(Services(dump)["installId"], installId);
    EXPECT_EQ(game->Finish(), 0) << game->Errors();
    // Counted again after the game has ended, when the file no longer grows.
    const long lines = lineCount();
    ASSERT_GE(lines, 1200);
    EXPECT_EQ(Services(dump)["analyticsUploadedUpTo"], lines);

    // Every line is at the backend: sent once more by the install, each is already there.
    const json account = json::parse(ReadFile(folder / "data" / "services-account.json"));
    // Sequence numbers are line numbers counted from 1. With 1200 lines the batches start at 1,
    // 501 and 1001 and hold 500, 500 and 200 events.
    for (long first = 1; first <= lines; first += 500) {
        json again = json::array();
        // The content differs from the lines first sent, so an event can count as a duplicate only
        // by its sequence number.
        for (long seq = first; seq < first + 500 && seq <= lines; ++seq) again.push_back({{"seq", seq}, {"line", {{"event", "again"}}}});
        const json answer = backend.Post("/analytics", {{"events", again}}, account["token"].get<std::string>());
        ASSERT_TRUE(answer.is_object()) << first;
        // One stored event would mean a line that never arrived. The duplicates must add up to the
        // whole batch.
        EXPECT_EQ(answer["stored"], 0) << first;
        EXPECT_EQ(answer["duplicates"], again.size()) << first;
    }
}

}  // namespace
