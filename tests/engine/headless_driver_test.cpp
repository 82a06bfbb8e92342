/*
 * Feeds HeadlessDriver scripts of one JSON command per line and checks what comes back: the exit
 * status, the error text, the dumped JSON, the frames the world ran and the pointer events a
 * component saw. The driver ticks the world itself, so tests never call Tick. Input and
 * PlayerPrefs are static, so the fixture puts both in a known state before each test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/World.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Records what the pointer did in each frame, in top-left screen coordinates.
class PointerLog : public Component {
public:
    std::vector<std::string> events;
    void Update() override {
        Vec3 p = Input::mousePosition();
        // Input counts y upwards from the bottom while scripts count down from the top, so 1920 -
        // y turns it back: a script's 250 is 1670 here.
        std::string at = "(" + std::to_string(int(p.x)) + "," + std::to_string(int(1920 - p.y)) + ")";
        // Down and up are tested before held, so a frame adds at most one entry, and a frame with
        // the button idle adds none.
        if (Input::GetMouseButtonDown(0)) events.push_back("down" + at);
        else if (Input::GetMouseButtonUp(0)) events.push_back("up" + at);
        else if (Input::GetMouseButton(0)) events.push_back("held" + at);
    }
};

class HeadlessDriverTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the world already exists when the hook
    // and the PointerLog are added to it.
    HeadlessDriverTest() {
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        PlayerPrefs::UseStore(PreferenceStore::OpenInMemory());
        world.AddFrameHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
        log = GameObject::Create("Log")->AddComponent<PointerLog>();
    }
    // Both streams are emptied first, so a test that runs several scripts reads the output of the
    // latest one. The world and the preferences carry over between runs.
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return driver.Run(in, out, err);
    }
    World world;
    // At 60 frames a second, the last figure here, a wait of 1.5 s is 90 frames.
    HeadlessDriver driver{world, {1080, 1920, 60}};
    PointerLog* log;
    std::ostringstream out, err;
};

TEST_F(HeadlessDriverTest, WaitAndFramesRunTheVirtualClockSettleRunsNoFrame) {
    EXPECT_EQ(Run("{\"wait\": 1.5}\n{\"settle\": 1}\n{\"frames\": 10}\n{\"dump\": [\"clock\"]}\n"), 0);
    // 90 frames from the wait, none from the settle and 10 from the frames command.
    EXPECT_EQ(world.frameCount(), 100u);
    EXPECT_NEAR(world.time(), 100.0 / 60, 1e-9);
    const auto clock = nlohmann::json::parse(out.str())["clock"];
    EXPECT_EQ(clock["frames"], 100);
    EXPECT_NEAR(clock["time"].get<double>(), 100.0 / 60, 1e-9);
}

TEST_F(HeadlessDriverTest, StrokeIsDownMovesAndUpOneFrameEach) {
    EXPECT_EQ(Run("{\"frames\": 1}\n{\"stroke\": [[10, 20], [30, 40], [50, 60]]}\n"), 0);
    // Three points take four frames: the press at the first, a move to each later one, then a
    // release in a frame of its own at the last.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down(10,20)", "held(30,40)", "held(50,60)", "up(50,60)"}));
}

TEST_F(HeadlessDriverTest, ClickPressesAtTheCentreOfTheObject) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* button = GameObject::Create("Button", &canvas->transform());
    button->transform().SetAnchors({0, 1}, {0, 1});  // top-left corner
    button->transform().SetSizeDelta({200, 100});
    // Measured from the top-left anchor with y upwards, so -250 is 250 pixels down. The expected
    // press is this very point, the middle of the 200 by 100 box.
    button->transform().SetAnchoredPosition({150, -250});
    EXPECT_EQ(Run("{\"frames\": 1}\n{\"click\": \"Canvas/Button\"}\n"), 0);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down(150,250)", "up(150,250)"}));
}

TEST_F(HeadlessDriverTest, PrefsAndDumpsRoundTrip) {
    EXPECT_EQ(Run("{\"pref\": {\"key\": \"LastWinLevelKey\", \"int\": 9}}\n"
                  "{\"pref\": {\"key\": \"Name\", \"string\": \"Ann\"}}\n"
                  "{\"pref\": {\"key\": \"Name\", \"delete\": true}}\n"
                  "{\"dump\": [\"prefs\", \"objects\"]}\n"), 0);
    auto dump = nlohmann::json::parse(out.str());
    // Comparing the whole object shows that the deleted Name is gone, not merely emptied.
    EXPECT_EQ(dump["prefs"], (nlohmann::json{{"LastWinLevelKey", 9}}));
    // The fixture's constructor made Log before the script ran, so it comes first.
    EXPECT_EQ(dump["objects"][0]["path"], "Log");
}

TEST_F(HeadlessDriverTest, BadLinesEndTheRunWithStatusTwoNamingTheLine) {
    const char* scripts[] = {
        "{\"frames\": 1}\n{\"teleport\": 1}\n",
        "{\"frames\": 1}\nnot json\n",
        "{\"frames\": 1}\n{\"pointer\": \"down\"}\n",
        "{\"frames\": 1}\n{\"click\": \"Nowhere\"}\n",
        "{\"frames\": 1}\n{\"dump\": [\"everything\"]}\n",
    };
    for (const char* script : scripts) {
        EXPECT_EQ(Run(script), 2) << script;
        EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
    }
}

// Values beyond what a command can carry out are refused, never wrapped or rounded to infinity.
TEST_F(HeadlessDriverTest, OutOfRangeValuesAreBadLines) {
    struct Case {
        const char* line;
        int status;
    };
    // Limits are tried from both sides where it matters: 2147483647 fits an int and 2147483648
    // does not, 3.0e38 fits a float and 1e39 in size does not. Positions off the screen are
    // accepted as long as they are representable.
    const Case cases[] = {
        {R"({"wait": 36000000})", 2},
        {R"({"wait": 16666.7})", 2},  // beyond a million frames at 60 fps
        {R"({"wait": -0.5})", 2},
        {R"({"wait": 1e300})", 2},
        {R"({"frames": 4294967296})", 2},
        {R"({"frames": 1000001})", 2},
        {R"({"frames": 18446744073709551615})", 2},
        {R"({"frames": -1})", 2},
        {R"({"frames": 2.5})", 2},
        {R"({"settle": -1})", 2},
        {R"({"settle": 601})", 2},
        {R"({"settle": "soon"})", 2},
        {R"({"pref": {"key": "I", "int": 99999999999}})", 2},
        {R"({"pref": {"key": "I", "int": 2147483648}})", 2},
        {R"({"pref": {"key": "I", "int": -2147483649}})", 2},
        {R"({"pref": {"key": "I", "int": 1.5}})", 2},
        {R"({"pref": {"key": "F", "float": 1e300}})", 2},
        {R"({"pref": {"key": "F", "float": -1e39}})", 2},
        {R"({"pointer": "down", "at": [1e300, 10]})", 2},
        {R"({"stroke": [[10, 10], [10, -1e40]]})", 2},
        {R"({"wait": 0.05})", 0},
        {R"({"frames": 0})", 0},
        {R"({"settle": 1})", 0},  // nothing in flight: at once
        {R"({"pref": {"key": "I", "int": 2147483647}})", 0},
        {R"({"pref": {"key": "I", "int": -2147483648}})", 0},
        {R"({"pref": {"key": "F", "float": 3.0e38}})", 0},
        {R"({"pointer": "up", "at": [-20000, 1e6]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(std::string("{\"frames\": 1}\n") + c.line + "\n"), c.status) << err.str();
        if (c.status == 2) {
            EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
        }
    }
    // The cases share one store, so the last accepted value of a key remains: -2147483648 has
    // replaced 2147483647.
    EXPECT_EQ(PlayerPrefs::GetInt("I"), -2147483648);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("F"), 3.0e38f);
}

TEST_F(HeadlessDriverTest, QuitStopsTheScript) {
    // Quitting is a normal end with status 0, and the line after it is not carried out, which
    // leaves the frame count at 0.
    EXPECT_EQ(Run("{\"quit\": true}\n{\"frames\": 5}\n"), 0);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.frameCount(), 0u);
}

}  // namespace
