#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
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

// Stored preferences of a player who has won the tenth chapter level, on the menu.
void OnTheMenuWithOnlineOpen(JourneySession& game, int gameSeconds) {
    game.Send({{"pref", {{"key", "LastWinLevelKey"}, {"int", 9}}}});
    game.Send({{"pref", {{"key", "FirstOpent"}, {"int", 1}}}});
    game.Send({{"pref", {{"key", "isUnlockedOnline"}, {"string", "isUnlocked"}}}});
    game.Send({{"pref", {{"key", "TimeIngamePlayOnline"}, {"int", gameSeconds}}}});
    game.Send({{"load", "MainMenu"}});
    game.Wait(2);
}

// The Online button and the loading screen, up to the "GamePlay" screen.
void StartAnOnlineGame(JourneySession& game) {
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
}

// The player draws every word shown with the demonstration drawings until the clock runs out;
// `solved` counts the matches seen.
void DrawUntilTimeUp(JourneySession& game, int& solved) {
    const auto drawings = JourneyDrawing::LoadDemo();
    std::map<std::string, int> drawn;
    json clock;
    for (int step = 0; step < 400; ++step) {
        const json dump = game.Dump({"objects"});
        ASSERT_FALSE(dump.is_null()) << game.Errors();
        clock = ScreenDump::State(dump["objects"], "TimeUp");
        const json controller = ScreenDump::State(dump["objects"], "GameController");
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
}

// The full-screen ad that may cover the result screen, closed as a player closes it.
void CloseAnAdOnScreen(JourneySession& game) {
    const json dump = game.Dump({"objects"});
    if (Shown(dump, "HouseAdCanvas/FullScreenAd/Close")) game.Send({{"click", "HouseAdCanvas/FullScreenAd/Close"}});
    game.Wait(0.5);
}

json Profile(const json& dump) { return ScreenDump::State(dump["objects"], "DataUser")["dataOfUser"]; }

// What the ranked result pays the player's own entry: the place's bonus and 10 a word.
std::int64_t PayOf(const json& ranked) {
    constexpr int kBonus[] = {25, 20, 15, 10};
    for (std::size_t place = 0; place < ranked.size() && place < 4; ++place) {
        if (ranked[place].value("isPlayer", false)) return kBonus[place] + 10 * ranked[place]["score"].get<std::int64_t>();
    }
    return -1;
}

// From the menu with the tenth level won: the Online button, the loading screen and a whole
// game in which the player draws every word shown with the demonstration drawings.
TEST(OnlineScenario, AWholeGameFromTheMenuButtonToTheHandOff) {
    const auto dir = FreshDir();
    JourneySession game(dir);
    ASSERT_TRUE(game.Running());
    OnTheMenuWithOnlineOpen(game, 90);
    ASSERT_NO_FATAL_FAILURE(StartAnOnlineGame(game));
    int solved = 0;
    ASSERT_NO_FATAL_FAILURE(DrawUntilTimeUp(game, solved));
    game.Wait(1.2);
    json dump = game.Dump({"objects", "prefs"});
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
    CloseAnAdOnScreen(game);
    game.Send({{"click", "Canvas/BackToMenu"}});
    game.Wait(1.5);
    dump = game.Dump({"scene", "objects"});
    EXPECT_EQ(dump["scene"], "MainMenu");
    EXPECT_EQ(ScreenDump::State(dump["objects"], "ChallengerUIManager")["challengerText"],
              "Score last time: " + std::to_string(player))
        << "the menu shows the last game's score";
    EXPECT_EQ(game.Finish(), 0) << game.Errors();
    std::filesystem::remove_all(dir);
}

// Two games in a row from the menu: each result screen pays its own game once, the second finds
// a fresh result holder, the pay is stored as it is made, and a kill on the second result screen
// keeps everything that was paid, exactly once.
TEST(OnlineScenario, TwoGamesInARowEachPaidOnceAndAKillOnTheResultKeepsThePay) {
    const auto dir = FreshDir();
    json before;
    std::int64_t paid = 0;
    {
        JourneySession game(dir);
        ASSERT_TRUE(game.Running());
        OnTheMenuWithOnlineOpen(game, 40);
        before = Profile(game.Dump({"objects"}));
        ASSERT_TRUE(before.contains("coin")) << game.Errors();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("game " + std::to_string(round));
            ASSERT_NO_FATAL_FAILURE(StartAnOnlineGame(game));
            int solved = 0;
            ASSERT_NO_FATAL_FAILURE(DrawUntilTimeUp(game, solved));
            game.Wait(1.2);
            const int score = ScreenDump::State(game.Dump({"objects"})["objects"], "UsersController")["player"]["score"];
            game.Wait(5);
            // DOODLE_SCENARIO_SHOTS=DIR keeps the result screens of the real games for a look.
            if (const char* shots = std::getenv("DOODLE_SCENARIO_SHOTS")) {
                game.Send({{"screenshot", (std::filesystem::path(shots) / ("gameover_game" + std::to_string(round) + ".png")).string()}});
                CloseAnAdOnScreen(game);
                game.Wait(3);
                game.Send({{"screenshot", (std::filesystem::path(shots) / ("gameover_game" + std::to_string(round) + "_landed.png")).string()}});
            }
            json dump = game.Dump({"scene", "objects", "prefs"});
            ASSERT_EQ(dump["scene"], "GameOver");
            const json ranked = ScreenDump::State(dump["objects"], "DataGamePlay")["listDataGP"];
            ASSERT_EQ(ranked.size(), 4u);
            const json result = ScreenDump::State(dump["objects"], "GameOverController")["paid"];
            ASSERT_FALSE(result.is_null()) << "a fresh result holder pays the new game";
            EXPECT_EQ(result["amount"], PayOf(ranked));
            EXPECT_EQ(ranked[result["place"].get<std::size_t>()]["score"], score) << "this game's score";
            paid += PayOf(ranked);
            const json profile = Profile(dump);
            EXPECT_EQ(profile["coin"], before["coin"].get<std::int64_t>() + paid);
            const std::int64_t experience = before["exp"].get<std::int64_t>() + paid;
            EXPECT_EQ(profile["exp"], experience % 500);
            EXPECT_EQ(profile["level"], before["level"].get<std::int64_t>() + experience / 500);
            EXPECT_EQ(profile["playCountGift"], round);
            EXPECT_EQ(profile["playCountRate"], round);
            const json stored = json::parse(dump["prefs"]["data"].get<std::string>());
            EXPECT_EQ(stored["coin"], profile["coin"]) << "stored as it is paid";
            EXPECT_EQ(stored["playCountGift"], round);
            if (round == 2) break;
            CloseAnAdOnScreen(game);
            game.Send({{"click", "Canvas/BackToMenu"}});
            game.Wait(1.5);
            dump = game.Dump({"scene", "objects"});
            ASSERT_EQ(dump["scene"], "MainMenu");
            EXPECT_TRUE(ScreenDump::State(dump["objects"], "DataGamePlay")["listDataGP"].empty());
            game.Wait(1);
        }
        game.Kill();
    }
    const HeadlessRun next = HeadlessRun::Start(dir, "{\"wait\": 2}\n{\"dump\": [\"scene\", \"objects\"]}\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    const json dump = json::parse(next.lines.at(0));
    EXPECT_EQ(dump["scene"], "MainMenu");
    const json profile = Profile(dump);
    EXPECT_EQ(profile["coin"], before["coin"].get<std::int64_t>() + paid) << "both games' pay, once each";
    EXPECT_EQ(profile["playCountGift"], 2);
    EXPECT_EQ(profile["playCountRate"], 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
