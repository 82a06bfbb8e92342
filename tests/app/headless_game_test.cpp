/*
 * Starts the game through HeadlessRun with a script of one JSON command per line, then checks the
 * exit status, the error text and the dumped JSON. Every test works in a folder of its own,
 * cleared first and removed at the end; launching twice on the same folder is how a test sees what
 * the first run stored.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

// Only clears the path and does not create it. The process id keeps test processes running side by
// side apart.
std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("doodle-atlas-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// Depth-first, a parent before its children. The match is returned as a copy, and null means that
// no object has the path.
nlohmann::json FindObject(const nlohmann::json& objects, const std::string& path) {
    for (const auto& o : objects) {
        if (o["path"] == path) return o;
        if (o.contains("children")) {
            if (auto found = FindObject(o["children"], path); !found.is_null()) return found;
        }
    }
    return nullptr;
}

TEST(HeadlessGame, GameWideObjectsExistAndShowTheirState) {
    auto dir = FreshDir("objects");
    auto run = HeadlessRun::Start(dir, "{\"frames\": 2}\n{\"dump\": [\"scene\", \"objects\"]}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u);
    auto dump = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(dump["scene"], "GamePlayLevelMode");  // a first launch goes straight into the chapter
    for (const char* name : {"DataUser", "PenManager", "GameHandler", "DataGamePlay"}) {
        auto object = FindObject(dump["objects"], name);
        ASSERT_FALSE(object.is_null()) << name;
        EXPECT_TRUE(object["components"].contains(name)) << object.dump();
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessGame, ProfileSurvivesQuitAndRestart) {
    auto dir = FreshDir("profile");
    auto first = HeadlessRun::Start(dir, "{\"frames\": 2}\n{\"quit\": true}\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto second = HeadlessRun::Start(dir, "{\"dump\": [\"prefs\", \"objects\"]}\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    auto dump = nlohmann::json::parse(second.lines.at(0));
    ASSERT_TRUE(dump["prefs"].contains("data")) << dump["prefs"].dump();
    // The profile is stored as JSON text inside one preference, so it needs a second parse before
    // it can be compared with the live object.
    auto stored = nlohmann::json::parse(dump["prefs"]["data"].get<std::string>());
    auto live = FindObject(dump["objects"], "DataUser")["components"]["DataUser"]["dataOfUser"];
    EXPECT_EQ(stored["coin"], live["coin"]);
    EXPECT_EQ(stored["listPenData"].size(), live["listPenData"].size());
    std::filesystem::remove_all(dir);
}

TEST(HeadlessGame, BadScriptLineExitsWithStatusTwo) {
    auto dir = FreshDir("bad");
    auto run = HeadlessRun::Start(dir, "{\"frames\": 1}\n{\"fly\": true}\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("line 2"), std::string::npos) << run.errors;
    std::filesystem::remove_all(dir);
}

}  // namespace
