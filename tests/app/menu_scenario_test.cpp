/*
 * Plays through the menu by script, from the first launch to the Online unlock, and checks the
 * dump that ends each launch. The launches of one test share a data folder, so their order
 * matters: names, language, rating and unlock stored by one are expected in the next. Expected
 * Thai lines are read from the localization files under data/, so the tests must run from the
 * folder that holds it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "SunDrawing.h"

namespace {

using nlohmann::json;

// The way through the game's hub from a fresh data folder: one run of the game per launch.
class MenuScenario : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each starts from an empty folder even though the
    // name is the same within one process.
    MenuScenario() {
        dir_ = std::filesystem::temp_directory_path() / ("doodle-atlas-menu-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
    }
    ~MenuScenario() override { std::filesystem::remove_all(dir_); }

    // Runs a launch whose script ends with a dump of the scene, objects, prefs and log.
    json Launch(const std::string& script) {
        // The dump is added as the last command, so the last output line is the one to parse even
        // when the script dumps something itself. The script must end with a line break, or the
        // two commands would run together. With no output the result is null.
        auto run = HeadlessRun::Start(dir_, script + "{\"dump\": [\"scene\", \"objects\", \"prefs\", \"log\"]}\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.lines.empty() ? json() : json::parse(run.lines.back());
    }

    // The pointer leads into the given dump and is good only while that dump is alive and
    // unchanged. Tests also use nullptr to show that a panel is gone.
    static const json* ObjectAt(const json& objects, const std::string& path) {
        for (const auto& o : objects) {
            if (o.value("path", "") == path) return &o;
            if (o.contains("children")) {
                if (const json* found = ObjectAt(o["children"], path)) return found;
            }
        }
        return nullptr;
    }
    // A missing object gives a text that names its path, which tells it apart in a failure message
    // from an object without text.
    static std::string TextAt(const json& dump, const std::string& path) {
        const json* o = ObjectAt(dump["objects"], path);
        return o ? o->value("text", "") : "<missing " + path + ">";
    }
    static json Profile(const json& dump) { return json::parse(dump["prefs"]["data"].get<std::string>()); }
    static int Opened(const json& dump, const std::string& prefix) {
        int count = 0;
        for (const auto& line : dump["log"]) count += line.get<std::string>().find("open URL (headless, not opened): " + prefix) != std::string::npos;
        return count;
    }
    static std::string Thai(const std::string& term);

    std::filesystem::path dir_;
};

std::string MenuScenario::Thai(const std::string& term) {
    // The files are searched in this order and the first one with the term decides. An unknown
    // term gives an empty string.
    for (const char* file : {"data/Localization/UI.json", "data/Localization/Menu.json", "data/Localization/Online.json",
                             "data/Localization/Ads.json"}) {
        std::ifstream in(file);
        const json terms = json::parse(in)["terms"];
        if (terms.contains(term)) return terms[term]["Thai"];
    }
    return {};
}

TEST_F(MenuScenario, FromTheFirstLaunchThroughTheMenuSettingsRatingAndUnlock) {
    // First launch: straight into the first level; the sun wins it; home leads to the menu.
    json dump = Launch(SunScript() + "{\"wait\": 5}\n{\"click\": \"Canvas/WinPopup/Card/NextButton\"}\n{\"wait\": 3}\n"
                       "{\"click\": \"Canvas/TopBar/HomeButton\"}\n{\"wait\": 2.5}\n");
    ASSERT_EQ(dump["scene"], "MainMenu");
    // Level ids count from 0, so this is the first level won, not the absence of a win.
    EXPECT_EQ(dump["prefs"]["LastWinLevelKey"], 0);
    EXPECT_EQ(TextAt(dump, "Canvas/TopBar/Coins/Value"), std::to_string(Profile(dump)["coin"].get<long>()));
    EXPECT_EQ(TextAt(dump, "Canvas/TopBar/Hints/Value"), std::to_string(Profile(dump)["hint"].get<long>()));

    // Second launch: the menu. A name, Thai, both switches off and the three social links.
    dump = Launch("{\"wait\": 1.5}\n{\"click\": \"Canvas/PlayerName\"}\n{\"type\": \"Ana\"}\n{\"key\": \"enter\"}\n"
                  "{\"click\": \"Canvas/TopBar/SettingButton\"}\n{\"wait\": 1}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/LanguageButton\"}\n{\"wait\": 0.5}\n"
                  "{\"stroke\": [[540, 1650], [540, 1600], [540, 1550], [540, 1500], [540, 1450], [540, 1400], [540, 1350]]}\n"
                  "{\"wait\": 1}\n{\"click\": \"Canvas/PanelSetting/Content/LanguageBar/Viewport/List/Thai\"}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/LanguageButton\"}\n{\"wait\": 0.5}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/SoundButton\"}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/MusicButton\"}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/Facebook\"}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/Instagram\"}\n"
                  "{\"click\": \"Canvas/PanelSetting/Content/Twitter\"}\n{\"wait\": 0.2}\n");
    ASSERT_EQ(dump["scene"], "MainMenu");
    EXPECT_EQ(Profile(dump)["name"], "Ana");
    EXPECT_EQ(dump["prefs"]["CurrentLanguageKey"], "Thai");
    // Only one level has been won so far, so the line about the locked Online mode is still on the
    // menu to be compared.
    EXPECT_EQ(TextAt(dump, "Canvas/TextLockOnline"), Thai("UI_OnlineLocked"));
    EXPECT_EQ(TextAt(dump, "Canvas/PanelSetting/Content/Title"), Thai("UI_Settings"));
    EXPECT_EQ(dump["prefs"]["SoundEnable"], 0);
    EXPECT_EQ(dump["prefs"]["MusicEnable"], 0);
    EXPECT_EQ(dump["prefs"]["isSound6"], 1);
    EXPECT_EQ(dump["prefs"]["isMusic6"], 1);
    EXPECT_EQ(Opened(dump, "https://"), 3);
    // Together with the line above this shows that all three links use https: a plain http link
    // would be counted here but not there.
    EXPECT_EQ(Opened(dump, "http"), 3);

    // Third launch: Thai holds, and so does the name. Level 6 (id 5) asks for a rating.
    dump = Launch("{\"wait\": 1.5}\n{\"pref\": {\"key\": \"CurrentLevelKey\", \"int\": 5}}\n"
                  "{\"pref\": {\"key\": \"LastProcessingLevelKey\", \"int\": 5}}\n"
                  "{\"pref\": {\"key\": \"LastWinLevelKey\", \"int\": 4}}\n{\"dump\": [\"objects\"]}\n"
                  "{\"click\": \"Canvas/ButtonClassic\"}\n{\"wait\": 4}\n"
                  "{\"click\": \"Canvas/PanelRate/Content/Star4\"}\n{\"click\": \"Canvas/PanelRate/Content/Confirm\"}\n"
                  "{\"wait\": 3}\n");
    ASSERT_EQ(dump["scene"], "GamePlayLevelMode");
    EXPECT_EQ(dump["prefs"]["RateKey"], 1);
    // One link, although the launch before opened three: the count relies on the log covering this
    // launch alone.
    EXPECT_EQ(Opened(dump, "https://"), 1);
    EXPECT_EQ(ObjectAt(dump["objects"], "Canvas/PanelRate"), nullptr);

    // Level 21 (id 20) asks nothing once rated.
    dump = Launch("{\"pref\": {\"key\": \"CurrentLevelKey\", \"int\": 20}}\n"
                  "{\"pref\": {\"key\": \"LastProcessingLevelKey\", \"int\": 20}}\n"
                  "{\"load\": \"GamePlayLevelMode\"}\n{\"wait\": 3}\n");
    // Relies on the RateKey that the launch before left in the shared folder.
    EXPECT_EQ(ObjectAt(dump["objects"], "Canvas/PanelRate"), nullptr);

    // The tenth level won: the menu announces Online mode once.
    dump = Launch("{\"pref\": {\"key\": \"LastWinLevelKey\", \"int\": 9}}\n{\"load\": \"MainMenu\"}\n{\"wait\": 2}\n"
                  "{\"click\": \"Canvas/PanelUnlockOnline/Content/Close\"}\n{\"wait\": 1}\n");
    // The script stored 9 as the last level won, which is the tenth level, and loaded the menu
    // again so that it acts on the new value.
    EXPECT_EQ(dump["prefs"]["isUnlockedOnline"], "isUnlocked");
    EXPECT_EQ(ObjectAt(dump["objects"], "Canvas/PanelUnlockOnline"), nullptr);
    // Sets no preference and clicks nothing, so what keeps the panel away has to come from the
    // data folder.
    dump = Launch("{\"wait\": 2}\n");
    EXPECT_EQ(ObjectAt(dump["objects"], "Canvas/PanelUnlockOnline"), nullptr);
    // The name and the language were both chosen in the second launch and have to outlast every
    // launch since.
    EXPECT_EQ(TextAt(dump, "Canvas/PlayerName/Text"), "Ana");
    EXPECT_EQ(TextAt(dump, "Canvas/ButtonOnline/Caption"), Thai("UI_OnlineMode"));
}

// A language chosen in the settings reaches the menu's own lines at once, the last game's score
// line and the ads' lines among them, without a new launch.
TEST_F(MenuScenario, ALanguageChosenInTheSettingsChangesTheMenuLinesAtOnce) {
    // The first launch on an empty folder goes into the chapter, not the menu. It is spent here,
    // before the launch under test.
    ASSERT_EQ(Launch("{\"wait\": 1}\n")["scene"], "GamePlayLevelMode");
    // The unlock is stored as already announced, because a last won level of 9 would otherwise
    // bring up the Online panel over the menu. The upward stroke drags the language list by 300
    // before Thai is clicked, and the script ends 0.2 seconds after the choice, with no scene load
    // in between.
    const json dump = Launch("{\"pref\": {\"key\": \"LastWinLevelKey\", \"int\": 9}}\n"
                             "{\"pref\": {\"key\": \"isUnlockedOnline\", \"string\": \"isUnlocked\"}}\n"
                             "{\"load\": \"MainMenu\"}\n{\"wait\": 2}\n"
                             "{\"click\": \"Canvas/TopBar/SettingButton\"}\n{\"wait\": 1}\n"
                             "{\"click\": \"Canvas/PanelSetting/Content/LanguageButton\"}\n{\"wait\": 0.5}\n"
                             "{\"stroke\": [[540, 1650], [540, 1600], [540, 1550], [540, 1500], [540, 1450], [540, 1400], [540, 1350]]}\n"
                             "{\"wait\": 1}\n{\"click\": \"Canvas/PanelSetting/Content/LanguageBar/Viewport/List/Thai\"}\n"
                             "{\"wait\": 0.2}\n");
    ASSERT_EQ(dump["scene"], "MainMenu");
    EXPECT_EQ(dump["prefs"]["CurrentLanguageKey"], "Thai");
    EXPECT_EQ(TextAt(dump, "Canvas/ButtonOnline/Caption"), Thai("UI_OnlineMode"));
    // No Online game has been played in this folder, so the translated line ends in 0.
    EXPECT_EQ(TextAt(dump, "Canvas/TextChallenger"), Thai("GAMEOVER_SCORE_LAST_MATCH") + " 0");
    EXPECT_EQ(TextAt(dump, "HouseAdCanvas/Banner/Art/Title"), Thai("AD_BANNER_TITLE")) << "the ads' lines too";
}

}  // namespace
