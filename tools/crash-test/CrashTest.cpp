/*
 * Plays the game through repeated lives on one data directory and checks after each start that no
 * shown progress was lost. Run starts lives until enough kills are reached or a fault is recorded;
 * Life plays random moves and then kills the process. The last progress seen is carried from life
 * to life in shown_, and CheckRestart compares the next start with it.
 */
#include "CrashTest.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "JourneySession.h"

namespace {

// Coins a newly unlocked pen may account for when a restart is checked.
constexpr std::int64_t kPenPrice = 500;

// Lines of the game's log that say stored data was found damaged or could not be written.
std::vector<std::string> StorageComplaints(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<std::string> complaints;
    for (std::string line; std::getline(in, line);) {
        for (const char* sign : {"damaged", "moved aside", "cannot open", "cannot read", "kept aside"}) {
            if (line.find(sign) != std::string::npos) {
                complaints.push_back(line);
                // One complaint per log line, even when several signs match it.
                break;
            }
        }
    }
    return complaints;
}

}  // namespace

// The later members read settings_, not the moved-from parameter, which relies on settings_ being
// declared first. The monkey gets a derived seed, 7920 for seed 1, so its choices don't repeat the
// sequence behind move counts and delays.
CrashTest::CrashTest(Settings settings)
    : settings_(std::move(settings)), random_(settings_.seed), monkey_(settings_.seed * 7919u + 1) {}

CrashTest::Result CrashTest::Run() {
    Result result;
    // Lives that end by quitting add no kill, so there can be more lives than kills.
    for (int life = 1; result.kills < settings_.kills && result.faults.empty(); ++life) Life(life, result);
    if (anyShown_) {
        result.levelsWon = static_cast<int>(shown_.lastWonLevel - first_.lastWonLevel);
        result.pensUnlocked = static_cast<int>(shown_.pensUnlocked.size() - first_.pensUnlocked.size());
    }
    return result;
}

void CrashTest::Life(int number, Result& result) {
    const std::filesystem::path log = settings_.dataDir / "game.log";
    // Removed before the game starts, so complaints found later belong to this life.
    std::filesystem::remove(log);
    JourneySession game(settings_.dataDir);
    if (!game.Running()) {
        result.faults.push_back("life " + std::to_string(number) + ": the game did not start");
        return;
    }
    const int moves = std::uniform_int_distribution<int>(1, settings_.maxMovesPerLife)(random_);
    for (int move = 0; move < moves; ++move) {
        const nlohmann::json dump = game.Dump({"scene", "objects", "prefs"});
        if (dump.is_null()) {
            const int status = game.Finish();
            // A quit button ends the game normally; anything else is a crash or a hang.
            if (status != 0)
                result.faults.push_back("life " + std::to_string(number) + ": the game ended with status " +
                                        std::to_string(status) + "\n" + game.Errors());
            ++result.quits;
            return;
        }
        ShownProgress now;
        if (ShownProgress::From(dump, now)) {
            // Must run before shown_ is overwritten, or the restart would be compared with itself.
            if (move == 0) CheckRestart(now, number, result);
            if (!anyShown_) first_ = now;
            shown_ = now;
            anyShown_ = true;
        }
        const std::vector<nlohmann::json> commands = monkey_.NextMove(dump);
        if (settings_.verbose)
            std::printf("life %d move %d, scene %s, level %lld: %s\n", number, move, dump.value("scene", "?").c_str(),
                        static_cast<long long>(now.lastWonLevel), commands.front().dump().substr(0, 100).c_str());
        for (const nlohmann::json& command : commands) game.Send(command);
        ++result.moves;
    }
    // The varying delay lets the kill land at different points while the last commands are being
    // handled.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, settings_.maxKillDelayMs)(random_)));
    game.Kill();
    ++result.kills;
}

void CrashTest::CheckRestart(const ShownProgress& now, int life, Result& result) {
    for (const std::string& complaint : StorageComplaints(settings_.dataDir / "game.log"))
        result.faults.push_back("life " + std::to_string(life) + ", at start: " + complaint);
    // The first start has no earlier progress to compare with, but its log has been checked
    // already.
    if (!anyShown_) return;
    for (const std::string& lost : shown_.LostIn(now, kPenPrice))
        result.faults.push_back("life " + std::to_string(life) + ", after the kill: " + lost);
}
