#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "JourneyDrawing.h"
#include "JourneySession.h"
#include "ScreenDump.h"

namespace {

using json = nlohmann::json;

constexpr const char* kBoard = "Canvas/Result";
constexpr const char* kClear = "Canvas/ClearButton";

std::filesystem::path FreshDir() {
    auto dir = std::filesystem::temp_directory_path() / ("doodle-atlas-online-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

constexpr double kLastDrawingSeconds = 3;

bool Shown(const json& dump, const std::string& path) { return ScreenDump::At(dump["objects"], path) != nullptr; }

// The free paper between the comment line and the buttons.
JourneyDrawing::Box BoardBox(const json& dump) {
    const json& result = (*ScreenDump::At(dump["objects"], kBoard))["rect"];
    const json& clear = (*ScreenDump::At(dump["objects"], kClear))["rect"];
    const double top = result[1].get<double>() + result[3].get<double>();
    const double bottom = clear[1].get<double>();
    return {540, (top + bottom) / 2, 0.9 * (bottom - top)};
}

// From the menu with the tenth level won: the Online button, the loading screen and a whole
// game in which the player draws every word shown with the demonstration drawings.
TEST(OnlineScenario, AWholeGameFromTheMenuButtonToTheHandOff) {
    const auto dir = FreshDir();
    JourneySession game(dir);
    ASSERT_TRUE(game.Running());
    game.Send({{"pref", {{"key", "LastWinLevelKey"}, {"int", 9}}}});
    game.Send({{"pref", {{"key", "FirstOpent"}, {"int", 1}}}});
    game.Send({{"pref", {{"key", "isUnlockedOnline"}, {"string", "isUnlocked"}}}});
    game.Send({{"pref", {{"key", "TimeIngamePlayOnline"}, {"int", 90}}}});
    game.Send({{"load", "MainMenu"}});
    game.Wait(2);
    game.Send({{"click", "Canvas/ButtonOnline"}});
    game.Wait(1);
    json dump = game.Dump({"scene", "objects"});
    ASSERT_FALSE(dump.is_null()) << game.Errors();
    EXPECT_EQ(dump["scene"], "MainMenu");
    EXPECT_TRUE(Shown(dump, "Canvas/PanelLoading"));
    for (int i = 0; i < 20 && dump["scene"] != "GamePlay"; ++i) {
        game.Wait(0.5);
        dump = game.Dump({"scene", "objects"});
        ASSERT_FALSE(dump.is_null()) << game.Errors();
    }
    ASSERT_EQ(dump["scene"], "GamePlay");
    game.Wait(1);

    const auto drawings = JourneyDrawing::LoadDemo();
    std::map<std::string, int> drawn;
    int solved = 0;
    json controller, clock;
    for (int step = 0; step < 400; ++step) {
        dump = game.Dump({"objects"});
        ASSERT_FALSE(dump.is_null()) << game.Errors();
        clock = ScreenDump::State(dump["objects"], "TimeUp");
        controller = ScreenDump::State(dump["objects"], "GameController");
        const double left = clock.value("timeRemaining", 0.0);
        if (left <= 0) break;
        // No new drawing in the last seconds: its strokes would land on the end-of-game popup
        // as it drops in, and a tap on its button goes on to the result screen.
        if (left < kLastDrawingSeconds) {
            game.Wait(0.5);
            continue;
        }
        if (controller.value("doneCheck", false)) {
            game.Wait(0.5);
            continue;
        }
        const std::string word = ScreenDump::State(dump["objects"], "LevelManager").value("keyword", "");
        ASSERT_TRUE(drawings.count(word)) << word;
        if (drawn[word]++ > 0) {
            // Not recognised the first time: erase and draw it again.
            game.Send({{"click", kClear}});
        }
        for (const json& stroke : drawings.at(word).StrokeCommands(BoardBox(dump))) game.Send(stroke);
        game.Wait(1);
        if (ScreenDump::State(game.Dump({"objects"})["objects"], "GameController").value("doneCheck", false)) ++solved;
    }
    ASSERT_LE(clock.value("timeRemaining", 1.0), 0);
    game.Wait(1.2);
    dump = game.Dump({"objects", "prefs"});
    ASSERT_FALSE(dump.is_null()) << game.Errors();
    const json users = ScreenDump::State(dump["objects"], "UsersController");
    const int player = users["player"]["score"];
    EXPECT_GE(player, 3);
    EXPECT_GE(player, solved - 1);  // the last match may come with the clock
    int bestBoss = 0;
    for (const json& boss : users["listBoss"]) bestBoss = std::max(bestBoss, boss["score"].get<int>());
    EXPECT_GT(bestBoss, 0);  // the bosses drew and scored meanwhile
    const bool won = player >= bestBoss;
    EXPECT_EQ(Shown(dump, "Canvas/PanelTimeUp/PopupYouWon"), won);
    EXPECT_EQ(Shown(dump, "Canvas/PanelTimeUp/PopupTimeUp"), !won);
    EXPECT_EQ(dump["prefs"]["ChallengerKey"], "Score last time: " + std::to_string(player));
    const json handed = ScreenDump::State(dump["objects"], "DataGamePlay")["listDataGP"];
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[0], users["player"]);
    EXPECT_EQ(handed[0]["isPlayer"], true);
    // The popup leads on to the result screen, which pays the player's place; its button
    // leads back to the menu.
    game.Wait(5);
    dump = game.Dump({"scene", "objects"});
    EXPECT_EQ(dump["scene"], "GameOver");
    EXPECT_FALSE(ScreenDump::State(dump["objects"], "GameOverController")["paid"].is_null());
    game.Send({{"click", "Canvas/BackToMenu"}});
    game.Wait(1.5);
    EXPECT_EQ(game.Dump({"scene"})["scene"], "MainMenu");
    EXPECT_EQ(game.Finish(), 0) << game.Errors();
    std::filesystem::remove_all(dir);
}

}  // namespace
