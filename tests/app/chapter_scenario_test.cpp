/*
 * Plays the chapter mode from end to end: every test runs the game headless on its own data folder
 * with a script of JSON lines that wait, click, press keys and dump state. The dumps come back as
 * lines of output, which the tests parse and search for components by type. Stored preferences and
 * the analytics file give a second view of the same run. Progress lives only in the data folder,
 * so starting twice on one folder tests what survives a restart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "SunDrawing.h"

namespace {

// The process id keeps test processes running side by side apart, as in
// doodle-atlas-chapter-sun-4321. Leftovers under that path are deleted, but the folder itself is
// not created here.
std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("doodle-atlas-chapter-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// Searches depth first, an object before its children, and returns a copy of the first match. A
// type found nowhere gives a null JSON value, so callers test is_null() before reading fields.
nlohmann::json FindComponent(const nlohmann::json& objects, const std::string& type) {
    for (const auto& o : objects) {
        // The contains checks must come first, because operator[] on a const JSON object needs the
        // key to exist.
        if (o.contains("components") && o["components"].contains(type)) return o["components"][type];
        if (o.contains("children")) {
            // A null result from one subtree must not end the search, or later siblings would be
            // skipped.
            if (auto found = FindComponent(o["children"], type); !found.is_null()) return found;
        }
    }
    return nullptr;
}

// The path is relative, so the tests must run from the folder that holds data/. If the file cannot
// be read, parse throws and the test fails.
int ChapterLevelCount() {
    std::ifstream file("data/LevelResources/ChapterLevelResources.json");
    return static_cast<int>(nlohmann::json::parse(file)["listLevel"].size());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ChapterScenario, FirstLaunchShowsTheFirstLevelAtItsFrontier) {
    auto dir = FreshDir("first");
    auto run = HeadlessRun::Start(dir, "{\"wait\": 1}\n{\"dump\": [\"scene\", \"objects\", \"prefs\"]}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto dump = nlohmann::json::parse(run.lines.back());
    EXPECT_EQ(dump["scene"], "GamePlayLevelMode");
    auto controller = FindComponent(dump["objects"], "GameChapterController");
    ASSERT_FALSE(controller.is_null());
    EXPECT_EQ(controller["id"], 0);
    EXPECT_EQ(controller["statusUser"], 1);
    // The stored value is one less than the number of listed levels: 10 entries would give 9.
    EXPECT_EQ(dump["prefs"]["LevelsCountKey"], ChapterLevelCount() - 1);
    EXPECT_EQ(dump["prefs"]["CurrentLevelKey"], 0);
    // Ids count from 0 but these event names from 1, so id 0 goes with lv_loaded1. The quotes in
    // the search text keep lv_loaded10 from matching.
    EXPECT_NE(ReadFile(dir / "analytics.jsonl").find("\"lv_loaded1\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ChapterScenario, DrawingTheSunWinsLevelOneAndShowsLevelTwo) {
    auto dir = FreshDir("sun");
    // The win popup's next button appears 3 s after the win and leads to level 2.
    auto run = HeadlessRun::Start(dir, SunScript() + "{\"wait\": 5}\n{\"click\": \"Canvas/WinPopup/Card/NextButton\"}\n"
                                                     "{\"wait\": 3}\n{\"dump\": [\"objects\", \"prefs\"]}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto dump = nlohmann::json::parse(run.lines.back());
    auto controller = FindComponent(dump["objects"], "GameChapterController");
    ASSERT_FALSE(controller.is_null());
    EXPECT_EQ(controller["id"], 1);
    EXPECT_EQ(controller["doneCheck"], false);
    EXPECT_EQ(controller["statusUser"], 1);
    const auto& prefs = dump["prefs"];
    EXPECT_EQ(prefs["CurrentLevelKey"], 1);
    EXPECT_EQ(prefs["LastProcessingLevelKey"], 1);
    // The last win stays at index 0, the level just drawn, while the current and processing keys
    // have moved on to 1.
    EXPECT_EQ(prefs["LastWinLevelKey"], 0);
    EXPECT_EQ(prefs["LevelsCountKey"], ChapterLevelCount() - 1);
    const std::string analytics = ReadFile(dir / "analytics.jsonl");
    const auto first = analytics.find("\"lv_loaded1\"");
    const auto second = analytics.find("\"lv_loaded2\"");
    // Both events must be found before their offsets are compared: npos is the largest value, so a
    // missing second event would otherwise pass as later than the first.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    std::filesystem::remove_all(dir);
}

TEST(ChapterScenario, ANewLaunchStartsAtTheStoredFrontier) {
    auto dir = FreshDir("again");
    // This run ends after the win without adding a NextButton click, so the next launch depends on
    // what the win itself stored.
    ASSERT_EQ(HeadlessRun::Start(dir, SunScript() + "{\"wait\": 5}\n").status, 0);
    // A later launch opens the menu; its Journey button leads to the chapter.
    auto run = HeadlessRun::Start(dir, "{\"wait\": 1.5}\n{\"click\": \"Canvas/ButtonClassic\"}\n{\"wait\": 2}\n"
                                       "{\"dump\": [\"objects\"]}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto controller = FindComponent(nlohmann::json::parse(run.lines.back())["objects"], "GameChapterController");
    EXPECT_EQ(controller["key"], "umbrella");
    std::filesystem::remove_all(dir);
}

// Back from the level list is back to the level it was opened from, with the board to draw on.
TEST(ChapterScenario, EscapeOnTheLevelListReturnsToTheLevel) {
    auto dir = FreshDir("list-back");
    // The first dump catches the open list, the second the state after both escapes. The checks on
    // the second therefore also require that the extra key press does not leave the level.
    auto run = HeadlessRun::Start(dir, "{\"wait\": 1}\n{\"click\": \"Canvas/TopBar/ListLevelButton\"}\n{\"wait\": 1.5}\n"
                                       "{\"dump\": [\"objects\"]}\n{\"key\": \"escape\"}\n{\"key\": \"escape\"}\n"
                                       "{\"wait\": 1.5}\n{\"dump\": [\"scene\", \"objects\"]}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Guards the unsigned size() - 2 below, which would wrap around with fewer than two lines.
    ASSERT_GE(run.lines.size(), 2u);
    const auto open = nlohmann::json::parse(run.lines[run.lines.size() - 2]);
    ASSERT_FALSE(FindComponent(open["objects"], "ListLevelPopup").is_null()) << "the list opens";
    const auto back = nlohmann::json::parse(run.lines.back());
    EXPECT_EQ(back["scene"], "GamePlayLevelMode");
    EXPECT_TRUE(FindComponent(back["objects"], "ListLevelPopup").is_null()) << "the list is closed";
    auto controller = FindComponent(back["objects"], "GameChapterController");
    ASSERT_FALSE(controller.is_null());
    EXPECT_EQ(controller["id"], 0);
    EXPECT_EQ(controller["statusUser"], 1) << "playing again";
    EXPECT_FALSE(FindComponent(back["objects"], "LineCreator").is_null()) << "the board is back";
    std::filesystem::remove_all(dir);
}

// The win popup's 200 coins for a video: nothing lands while the video covers the screen; once
// it is closed the coins fly on screen, over the popup, into the coin counter.
TEST(ChapterScenario, TheVideoCoinsFlyOnScreenOnceTheVideoIsClosed) {
    auto dir = FreshDir("video-coins");
    const std::string dump = "{\"dump\": [\"objects\", \"prefs\"]}\n";
    // Takes three dumps: while the video is up, 20 frames after it is closed, and 4 s later when
    // the coins have landed.
    auto run = HeadlessRun::Start(dir, SunScript() + "{\"wait\": 8}\n{\"click\": \"Canvas/WinPopup/Card/VideoButton\"}\n"
                                                     "{\"wait\": 6}\n" + dump +
                                                     "{\"click\": \"HouseAdCanvas/FullScreenAd/Close\"}\n{\"frames\": 20}\n" +
                                                     dump + "{\"wait\": 4}\n" + dump);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.lines.size(), 3u);
    // The "data" preference is a string that itself holds JSON, so it is parsed a second time to
    // reach the coin count.
    auto coins = [](const nlohmann::json& d) { return nlohmann::json::parse(d["prefs"]["data"].get<std::string>())["coin"].get<long>(); };
    const auto underTheVideo = nlohmann::json::parse(run.lines[run.lines.size() - 3]);
    const auto flying = nlohmann::json::parse(run.lines[run.lines.size() - 2]);
    const auto landed = nlohmann::json::parse(run.lines.back());
    // Read while the video still covers the screen. Coins paid too early would already be counted
    // here, and the final check for 200 more would fail.
    const long before = coins(underTheVideo);
    const nlohmann::json* layer = nullptr;
    for (const auto& object : flying["objects"]) {
        // Only top-level objects are looked at, and value() supplies an empty path for those
        // without one.
        if (object.value("path", "") == "FlyInCanvas") layer = &object;
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->contains("children")) << "coins in the air";
    for (const auto& icon : (*layer)["children"]) {
        ASSERT_TRUE(icon.contains("rect")) << "a coin on the canvas layer";
        // The rect is read as x, y, width, height and must overlap a 1080 by 1920 screen. A coin
        // 60 wide at x = -30 ends at 30 and passes; at x = -80 it ends at -20 and fails.
        const auto& r = icon["rect"];
        EXPECT_GT(r[0].get<double>() + r[2].get<double>(), 0);
        EXPECT_LT(r[0].get<double>(), 1080);
        EXPECT_GT(r[1].get<double>() + r[3].get<double>(), 0);
        EXPECT_LT(r[1].get<double>(), 1920) << "on screen";
    }
    EXPECT_EQ(coins(landed), before + 200);
    std::filesystem::remove_all(dir);
}

}  // namespace
