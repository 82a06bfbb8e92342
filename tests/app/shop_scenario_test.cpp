/*
 * Plays the game headless twice over one data folder and checks what buying, unlocking and
 * switching pens and earning a hint leave behind. Each launch runs a script of JSON lines and
 * returns its dumps in script order, so the test reads them by position. The first launch leaves a
 * saved profile, GivePen edits it on disk, and the second launch must start from the result. The
 * pen bought in the first launch is random, so its id is read from the dump and built into the
 * second script.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "engine/platform/PreferenceStore.h"

namespace {

using nlohmann::json;

// Script pieces end in a newline because they are joined by plain concatenation and each command
// needs its own line.
constexpr const char* kCloseAd = "{\"click\": \"HouseAdCanvas/FullScreenAd/Close\"}\n";
// A rewarded video plays 5 s after its loading.
constexpr const char* kWatchVideo = "{\"wait\": 6}\n";
// Each dump adds one element to what Launch returns, so adding or removing one shifts the indexes
// the test uses.
constexpr const char* kDump = "{\"dump\": [\"scene\", \"objects\", \"prefs\"]}\n";

// The shops as a player meets them, one run of the game per launch, from a fresh data folder.
class ShopScenario : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Clearing it first drops leftovers of a run that ended before its destructor.
    ShopScenario() {
        dir_ = std::filesystem::temp_directory_path() / ("doodle-atlas-shop-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
    }
    ~ShopScenario() override { std::filesystem::remove_all(dir_); }

    // Every dump the launch printed.
    std::vector<json> Launch(const std::string& script) {
        // A bad exit status is reported without stopping, so the dumps printed so far still come
        // back; the size checks in the test catch missing ones. Lines that don't start with a
        // brace are skipped as other output.
        auto run = HeadlessRun::Start(dir_, script);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<json> dumps;
        for (const auto& line : run.lines) {
            if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
        }
        return dumps;
    }

    // A gift's doing between two launches: the pen is given, still locked.
    void GivePen(int id) {
        // Needs a profile already saved by a launch. The profile is JSON text stored inside one
        // string preference, so it is parsed, changed and written back whole; penLock is left as
        // it was.
        auto store = engine::PreferenceStore::OpenFile(dir_ / engine::PreferenceStore::kFileName);
        json profile = json::parse(store->GetString("data"));
        profile["listPenData"][id]["penReceive"] = true;
        store->SetString("data", profile.dump());
    }

    // Parses a second time, because the dump carries the profile as a string and not as nested
    // JSON.
    static json Profile(const json& dump) { return json::parse(dump["prefs"]["data"].get<std::string>()); }
    static int PenInUse(const json& dump) { return dump["prefs"]["CurrentPenUseKey"].get<int>(); }

    // The state of a component wherever it is in the tree.
    static const json* FindComponent(const json& objects, const std::string& name, const std::string& pathPart = "") {
        // Depth first, a parent before its children, and the first match wins. An empty pathPart
        // matches any path. The result points into the dump, which must outlive it.
        for (const auto& o : objects) {
            if (o.contains("components") && o["components"].contains(name) &&
                o.value("path", "").find(pathPart) != std::string::npos) {
                return &o["components"][name];
            }
            if (o.contains("children")) {
                if (const json* found = FindComponent(o["children"], name, pathPart)) return found;
            }
        }
        return nullptr;
    }
    static void CollectLines(const json& objects, std::vector<json>& lines) {
        for (const auto& o : objects) {
            const std::string path = o.value("path", "");
            // The pen panel has line renderers of its own, which would otherwise be taken for
            // strokes on the board.
            if (o.contains("components") && o["components"].contains("LineRenderer") &&
                path.find("PanelChangePen") == std::string::npos) {
                lines.push_back(o["components"]["LineRenderer"]);
            }
            if (o.contains("children")) CollectLines(o["children"], lines);
        }
    }
    // The path is relative, so the test has to run from the directory that holds data. The id is
    // the pen's index in the list.
    static json Pen(int id) {
        std::ifstream in("data/Pens/PenList.json");
        return json::parse(in)["pens"][id];
    }

    std::filesystem::path dir_;
};

TEST_F(ShopScenario, BuyAPenDrawWithItKeepItUnlockAnotherByVideoAndEarnAHint) {
    // First launch: the play screen. The random pen for 500 of the 600 coins, then a stroke.
    const std::vector<json> first = Launch(
        "{\"wait\": 3}\n{\"click\": \"Canvas/PenButton\"}\n{\"wait\": 1.5}\n"
        "{\"click\": \"Canvas/PanelChangePen/Card/UnlockRandom\"}\n{\"wait\": 5}\n"
        "{\"click\": \"Canvas/PanelChangePen/Card/Close\"}\n{\"wait\": 1.5}\n"
        "{\"stroke\": [[400, 1300], [450, 1350], [500, 1400], [550, 1420], [600, 1400], [650, 1350]]}\n" +
        std::string(kDump));
    ASSERT_EQ(first.size(), 1u);
    const int bought = PenInUse(first[0]);
    // Fatal, because the later checks and the second script are built on this id.
    ASSERT_GT(bought, 0);
    EXPECT_EQ(Pen(bought)["pentype"], "Coin");
    EXPECT_EQ(Profile(first[0])["coin"], 100);
    EXPECT_EQ(Profile(first[0])["penUse"], bought);
    std::vector<json> lines;
    CollectLines(first[0]["objects"], lines);
    ASSERT_FALSE(lines.empty()) << "the stroke is on the board";
    // Skips the leading character and reads two hex digits per channel: "#FF8000" would give red
    // 255/255 = 1 and green 128/255, about 0.502.
    const std::string hex = Pen(bought)["stroke"]["color"];
    const float red = std::stoi(hex.substr(1, 2), nullptr, 16) / 255.f;
    const float green = std::stoi(hex.substr(3, 2), nullptr, 16) / 255.f;
    const json& stroke = lines.back();
    EXPECT_NEAR(stroke["color"][0].get<float>(), red, 0.01f) << stroke.dump();
    EXPECT_NEAR(stroke["color"][1].get<float>(), green, 0.01f) << stroke.dump();

    // Second launch, the menu: still the pen in use; a gift's pen unlocked by a video, then
    // back to the bought one; a hint for a video, counted when its icon lands.
    GivePen(8);
    // Five dumps: at the start, after the video unlock, after going back to the bought pen, one
    // frame after the hint video's ad closes, and 3 s later.
    const std::vector<json> second = Launch(
        std::string(kDump) + "{\"wait\": 2}\n{\"click\": \"Canvas/TopBar/PenButton\"}\n{\"wait\": 1}\n" +
        "{\"click\": \"Canvas/PanelChangePen/Card/Pen8\"}\n" + kWatchVideo + kCloseAd + "{\"wait\": 1}\n" + kDump +
        "{\"click\": \"Canvas/PanelChangePen/Card/Pen" + std::to_string(bought) + "\"}\n{\"wait\": 0.5}\n" +
        "{\"click\": \"Canvas/PanelChangePen/Card/Close\"}\n{\"wait\": 0.5}\n" + kDump +
        "{\"click\": \"Canvas/TopBar/Hints/Press\"}\n{\"wait\": 1.5}\n"
        "{\"click\": \"Canvas/PanelMoreHint/Content/ButtonGet\"}\n{\"wait\": 1}\n"
        "{\"click\": \"Canvas/PanelBuyHint/Card/VideoOffer\"}\n" +
        kWatchVideo + kCloseAd + "{\"frames\": 1}\n" + kDump + "{\"wait\": 3}\n" + kDump);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second[0]["scene"], "MainMenu");
    EXPECT_EQ(PenInUse(second[0]), bought);
    const json* handler = FindComponent(second[0]["objects"], "GameHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ((*handler)["linePrefab"], Pen(bought)["name"].get<std::string>() + " Stroke");

    EXPECT_EQ(PenInUse(second[1]), 8);
    EXPECT_FALSE(Profile(second[1])["listPenData"][8]["penLock"].get<bool>());
    EXPECT_EQ(Profile(second[1])["penUse"], 8);

    EXPECT_EQ(PenInUse(second[2]), bought);
    EXPECT_EQ(Profile(second[2])["penUse"], bought);

    // Taken from the dump before the offer, so the check doesn't depend on how many hints a new
    // player starts with.
    const std::int64_t hints = Profile(second[2])["hint"];
    EXPECT_EQ(Profile(second[3])["hint"], hints) << "not before the icon lands";
    EXPECT_EQ(Profile(second[4])["hint"], hints + 1);
}

}  // namespace
