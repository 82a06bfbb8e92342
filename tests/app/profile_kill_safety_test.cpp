#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "JourneySession.h"
#include "ScreenDump.h"
#include "SunDrawing.h"

// The player's data when the game dies without warning (a phone killing the app), and when a
// second game is started on the same data directory.
namespace {

using nlohmann::json;

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("doodle-atlas-kill-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

std::int64_t LiveCoins(const json& dump) {
    return ScreenDump::State(dump["objects"], "DataUser")["dataOfUser"].value("coin", std::int64_t{-1});
}

// Draws the sun of level 1 and waits for the win popup's buttons.
void WinTheFirstLevel(JourneySession& game) {
    std::istringstream script(SunScript());
    for (std::string line; std::getline(script, line);) {
        if (!line.empty()) game.Send(json::parse(line));
    }
    game.Wait(5);
}

constexpr int kExtraLooks = 40;

struct KillCase {
    const char* name;
    const char* button;   // pressed on the win popup
    double waitAfter;     // game seconds before the kill
    std::int64_t coinsWon;
    const char* closeAfterWait = nullptr;  // pressed once waited: the video, whose reward comes on its close
};

class KilledAfterAWin : public ::testing::TestWithParam<KillCase> {};

// The coins of a win used to live in memory until the next pause or quit: a kill lost them.
TEST_P(KilledAfterAWin, TheCoinsOfTheWinAreThereOnTheNextStart) {
    const KillCase& c = GetParam();
    const auto dir = FreshDir(c.name);
    std::int64_t before = 0;
    {
        JourneySession game(dir);
        ASSERT_TRUE(game.Running());
        WinTheFirstLevel(game);
        const json popup = game.Dump({"objects"});
        ASSERT_FALSE(popup.is_null()) << game.Errors();
        ASSERT_NE(ScreenDump::At(popup["objects"], "Canvas/WinPopup"), nullptr) << "the sun did not win level 1";
        before = LiveCoins(popup);
        game.Send({{"click", c.button}});
        game.Wait(c.waitAfter);
        if (c.closeAfterWait) game.Send({{"click", c.closeAfterWait}});
        // The ad layer answers from a thread of its own: give a late reward a few more frames.
        json won = game.Dump({"objects"});
        for (int look = 0; look < kExtraLooks && !won.is_null() && LiveCoins(won) != before + c.coinsWon; ++look) {
            game.Wait(0.5);
            won = game.Dump({"objects"});
        }
        ASSERT_FALSE(won.is_null()) << game.Errors();
        ASSERT_EQ(LiveCoins(won), before + c.coinsWon);
        game.Kill();
    }
    const HeadlessRun next = HeadlessRun::Start(dir, "{\"dump\": [\"objects\", \"prefs\"]}\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    const json dump = json::parse(next.lines.at(0));
    EXPECT_EQ(LiveCoins(dump), before + c.coinsWon);
    EXPECT_EQ(json::parse(dump["prefs"]["data"].get<std::string>())["coin"], before + c.coinsWon);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    WinPopup, KilledAfterAWin,
    ::testing::Values(KillCase{"next", "Canvas/WinPopup/Card/NextButton", 1.5, 50},
                      // the house video runs 5 s and is closed, then 200 coins fly in icon by icon
                      KillCase{"video", "Canvas/WinPopup/Card/VideoButton", 6, 200, "HouseAdCanvas/FullScreenAd/Close"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two games on one data directory would overwrite each other's profile: the second one says so
// and stops, and the first plays on.
TEST(DataDirectoryInUse, ASecondGameSaysSoAndExits) {
    const auto dir = FreshDir("second");
    JourneySession first(dir);
    ASSERT_TRUE(first.Running());
    first.Wait(0.5);
    ASSERT_FALSE(first.Dump({"scene"}).is_null()) << first.Errors();
    const auto secondDir = dir / "second-game-files";  // its script and stderr, not its data
    std::filesystem::create_directories(secondDir);
    std::ofstream(secondDir / "script.jsonl") << "{\"frames\": 1}\n";
    const std::string command = HeadlessRun::Binary().string() + " --headless --data-dir " + dir.string() +
                                " --script " + (secondDir / "script.jsonl").string() + " 2>" +
                                (secondDir / "stderr.txt").string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 3);
    std::ifstream err(secondDir / "stderr.txt");
    const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("already running"), std::string::npos) << said;
    EXPECT_FALSE(first.Dump({"scene"}).is_null()) << "the first game plays on";
    EXPECT_EQ(first.Finish(), 0) << first.Errors();
    // Once the first game has ended, the folder is free again.
    EXPECT_EQ(HeadlessRun::Start(dir, "{\"frames\": 1}\n").status, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
