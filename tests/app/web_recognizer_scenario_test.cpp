#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "HeadlessRun.h"
#include "ServiceProcess.h"
#include "SunDrawing.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first level drawn through the recognition web service instead of the built-in recognizer.
TEST(WebRecognizerScenario, SunDrawnThroughTheServiceWinsTheFirstLevel) {
    ServiceProcess service;
    ASSERT_FALSE(service.url().empty()) << "the stand-in services did not start";
    auto dir = std::filesystem::temp_directory_path() / ("doodle-atlas-web-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);

    // The win popup's next button appears 3 s after the win and leads to level 2.
    auto run = HeadlessRun::Start(dir, SunScript() + "{\"wait\": 5}\n{\"click\": \"Canvas/WinPopup/Card/NextButton\"}\n"
                                                     "{\"wait\": 3}\n{\"dump\": [\"prefs\"]}\n",
                                  "--recognizer web --recognizer-url " + service.url());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string analytics = ReadAll(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find("lv_loaded2"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("used_api_offline"), std::string::npos) << analytics;
    std::filesystem::remove_all(dir);
}

}  // namespace
