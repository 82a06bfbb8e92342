#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JourneyDrawing.h"
#include "JourneySession.h"
#include "ScreenDump.h"

// Drawings whose last stroke is a dot, a tap or a flick of a few points, drawn quickly at the
// default window size: the release of that last stroke must still bring an answer for the whole
// drawing (it used to send nothing and cancel the answer for the strokes before it).
namespace {

using nlohmann::json;

constexpr double kBetweenStrokes = 0.2;  // less than the half-second pause the recognizer waits for
constexpr double kAnswerWait = 3;

int LevelOf(const std::string& keyword) {
    std::ifstream file("data/LevelResources/ChapterLevelResources.json");
    const json levels = json::parse(file)["listLevel"];
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i]["keyword"] == keyword) return static_cast<int>(i);
    }
    return -1;
}

// The free paper between the comment line and the buttons below the board.
JourneyDrawing::Box PaperBox(const json& objects) {
    const json* result = ScreenDump::At(objects, "Canvas/Result");
    const json* clear = ScreenDump::At(objects, "Canvas/ClearButton");
    const json* canvas = ScreenDump::At(objects, "Canvas");
    if (!result || !clear || !canvas) return {0, 0, 0};
    const double top = (*result)["rect"][1].get<double>() + (*result)["rect"][3].get<double>();
    const double bottom = (*clear)["rect"][1].get<double>();
    return {(*canvas)["rect"][2].get<double>() / 2, (top + bottom) / 2, 0.85 * (bottom - top)};
}

// A sun whose eight rays are quick flicks of three points.
std::vector<json> SunWithFastRays(const JourneyDrawing::Box& box) {
    const double r = box.side * 0.25;
    std::vector<json> strokes;
    json face = json::array();
    for (int i = 0; i <= 36; ++i) {
        const double a = 2 * M_PI * i / 36;
        face.push_back({std::lround(box.centreX + r * std::cos(a)), std::lround(box.centreY + r * std::sin(a))});
    }
    strokes.push_back({{"stroke", face}});
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * M_PI * k / 8;
        json ray = json::array();
        for (double d : {r * 1.25, r * 1.5, r * 1.75}) {
            ray.push_back({std::lround(box.centreX + d * std::cos(a)), std::lround(box.centreY + d * std::sin(a))});
        }
        strokes.push_back({{"stroke", ray}});
    }
    return strokes;
}

struct ShortStrokeCase {
    std::string word;
    bool demoDrawing;  // else the sun with fast rays
};

class ShortLastStroke : public ::testing::TestWithParam<ShortStrokeCase> {};

TEST_P(ShortLastStroke, TheWholeDrawingIsAnsweredAtTheDefaultWindowSize) {
    const ShortStrokeCase& c = GetParam();
    const int level = LevelOf(c.word);
    ASSERT_GE(level, 0) << c.word;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("doodle-atlas-short-" + c.word + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    JourneySession game(dir, {"--size", "540x960"});
    ASSERT_TRUE(game.Running());
    game.Send({{"pref", {{"key", "LastProcessingLevelKey"}, {"int", level}}}});
    game.Send({{"pref", {{"key", "LastWinLevelKey"}, {"int", std::max(level - 1, 0)}}}});
    game.Send({{"load", "GamePlayLevelMode"}});
    game.Wait(2);
    const json before = game.Dump({"objects"});
    ASSERT_FALSE(before.is_null()) << game.Errors();
    ASSERT_EQ(ScreenDump::State(before["objects"], "GameChapterController").value("id", -1), level);
    const JourneyDrawing::Box box = PaperBox(before["objects"]);
    ASSERT_GT(box.side, 100);

    std::vector<json> strokes;
    if (c.demoDrawing) {
        const auto demo = JourneyDrawing::LoadDemo();
        ASSERT_TRUE(demo.contains(c.word));
        strokes = demo.at(c.word).StrokeCommands(box, /*restOnDots=*/false);
    } else {
        strokes = SunWithFastRays(box);
    }
    ASSERT_LE(strokes.back()["stroke"].size(), 3u) << "the drawing must end with a short stroke";
    for (const json& stroke : strokes) {
        game.Send(stroke);
        game.Wait(kBetweenStrokes);
    }
    game.Wait(kAnswerWait);
    const json after = game.Dump({"objects"});
    ASSERT_FALSE(after.is_null()) << game.Errors();
    const json board = ScreenDump::State(after["objects"], "LineCreator");
    const json screen = ScreenDump::State(after["objects"], "GameChapterController");
    const bool won = screen.value("doneCheck", false) || ScreenDump::At(after["objects"], "Canvas/WinPopup");
    EXPECT_TRUE(won || !board.value("result", "").empty()) << "no answer at all: " << board.dump();
    EXPECT_TRUE(won) << c.word << " was answered but not recognised: " << board.value("result", "")
                     << " / guesses " << board["arrListResult"].dump();
    EXPECT_EQ(game.Finish(), 0) << game.Errors();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(DemoAndSun, ShortLastStroke,
                         ::testing::Values(ShortStrokeCase{"candle", true}, ShortStrokeCase{"clock", true},
                                           ShortStrokeCase{"snake", true}, ShortStrokeCase{"sun", false}),
                         [](const auto& info) { return info.param.word; });

}  // namespace
