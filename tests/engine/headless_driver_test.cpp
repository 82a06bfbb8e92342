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
        std::string at = "(" + std::to_string(int(p.x)) + "," + std::to_string(int(1920 - p.y)) + ")";
        if (Input::GetMouseButtonDown(0)) events.push_back("down" + at);
        else if (Input::GetMouseButtonUp(0)) events.push_back("up" + at);
        else if (Input::GetMouseButton(0)) events.push_back("held" + at);
    }
};

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() {
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        PlayerPrefs::UseStore(PreferenceStore::OpenInMemory());
        world.AddFrameHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
        log = GameObject::Create("Log")->AddComponent<PointerLog>();
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return driver.Run(in, out, err);
    }
    World world;
    HeadlessDriver driver{world, {1080, 1920, 60}};
    PointerLog* log;
    std::ostringstream out, err;
};

TEST_F(HeadlessDriverTest, WaitAndFramesRunTheVirtualClock) {
    EXPECT_EQ(Run("{\"wait\": 1.5}\n{\"frames\": 10}\n"), 0);
    EXPECT_EQ(world.frameCount(), 100u);
    EXPECT_NEAR(world.time(), 100.0 / 60, 1e-9);
}

TEST_F(HeadlessDriverTest, StrokeIsDownMovesAndUpOneFrameEach) {
    EXPECT_EQ(Run("{\"frames\": 1}\n{\"stroke\": [[10, 20], [30, 40], [50, 60]]}\n"), 0);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down(10,20)", "held(30,40)", "held(50,60)", "up(50,60)"}));
}

TEST_F(HeadlessDriverTest, ClickPressesAtTheCentreOfTheObject) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* button = GameObject::Create("Button", &canvas->transform());
    button->transform().SetAnchors({0, 1}, {0, 1});  // top-left corner
    button->transform().SetSizeDelta({200, 100});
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
    EXPECT_EQ(dump["prefs"], (nlohmann::json{{"LastWinLevelKey", 9}}));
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

TEST_F(HeadlessDriverTest, QuitStopsTheScript) {
    EXPECT_EQ(Run("{\"quit\": true}\n{\"frames\": 5}\n"), 0);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.frameCount(), 0u);
}

}  // namespace
