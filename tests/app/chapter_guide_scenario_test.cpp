/*
 * Drives the headless game through clicks and drawn strokes and judges it by dumps of its objects
 * and prefs. The fixture gives each test a data folder, and Launch starts a session there,
 * optionally at a stored point of the journey. Tests then alternate between acting and looking: a
 * dump is a snapshot, so it has to be taken again after an action before its effect can be
 * checked. Launch must come first, as the other helpers use the running session.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "JourneyDrawing.h"
#include "JourneySession.h"
#include "ScreenDump.h"

// A new player is guided by the tutorial's pointer, and the level list takes any player anywhere
// in the journey and back, also once the whole journey is won.
namespace {

using nlohmann::json;

const std::string kTutorial = "TutorialController";
const std::string kList = "Canvas/ListLevelPopup";
const std::string kListButton = "Canvas/TopBar/ListLevelButton";
const std::string kCards = "Canvas/ListLevelPopup/ChapterScroll/ChapterContainer/";
const std::string kNextButton = "Canvas/WinPopup/Card/NextButton";
constexpr double kLook = 0.25;

std::string LevelButton(int levelId) {
    // Level ids count from 0 across chapters of ten, while the object names count from 1: id 14 is
    // Chapter2 and Level5, id 2 is Chapter1 and Level3.
    return kCards + "Chapter" + std::to_string(levelId / 10 + 1) + "/Panel/Content/Levels/Level" + std::to_string(levelId % 10 + 1);
}

class ChapterGuide : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal clears what an earlier process with the same id left behind.
        dir_ = std::filesystem::temp_directory_path() / ("doodle-atlas-guide-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The session is null when a test never launched. An exit status other than 0 fails the
        // test here, which also keeps the folder below for inspection.
        if (game_) EXPECT_EQ(game_->Finish(), 0) << game_->Errors();
        game_.reset();
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }
    void Launch(const std::vector<std::pair<const char*, int>>& progress = {}) {
        // The old session has to end before the next one opens the same folder; the assignment
        // alone would construct the new one while the old still exists.
        if (game_) game_->Finish();
        game_ = std::make_unique<JourneySession>(dir_);
        game_->Wait(0.5);  // the start's own way into the chapter screen is done
        for (const auto& [key, value] : progress) game_->Send({{"pref", {{"key", key}, {"int", value}}}});
        // The prefs are written into a game that is already running, so the scene is loaded again
        // to start from them. Without progress the game stays where its own start led.
        if (!progress.empty()) game_->Send({{"load", "GamePlayLevelMode"}});
        game_->Wait(1.5);
    }
    json Look() { return game_->Dump({"objects", "prefs"}); }
    // Looks every kLook seconds, both at 0 and at the limit: 3 seconds give up to 13 looks. The
    // result is null when time runs out and also when the game gives no dump, so callers test for
    // null before reading it.
    json WaitUntil(const std::function<bool(const json&)>& condition, double seconds) {
        for (double t = 0; t <= seconds; t += kLook) {
            json dump = Look();
            if (dump.is_null() || condition(dump)) return dump;
            game_->Wait(kLook);
        }
        return nullptr;
    }
    static json Tutorial(const json& dump) { return ScreenDump::State(dump["objects"], kTutorial); }
    // A pref that is not stored reads as 0, the same as one stored as 0.
    static int Pref(const json& dump, const char* key) { return dump["prefs"].value(key, 0); }
    static int LevelShown(const json& dump) {
        // The fallback is -1 because 0 is a real level id.
        return ScreenDump::State(dump["objects"], "GameChapterController").value("id", -1);
    }
    static JourneyDrawing::Box Board(const json& dump) { return JourneyDrawing::BoardOf(dump["objects"]); }
    // Sends every stroke without checking for a win in between. The dump only supplies the board's
    // place, so an earlier one serves while the layout is unchanged; a word without a demo drawing
    // makes at() throw.
    void Draw(const std::string& word, const json& dump) {
        for (const json& stroke : drawings_.at(word).StrokeCommands(Board(dump))) {
            game_->Send(stroke);
            game_->Wait(0.1);
        }
    }
    // A drawing that names nothing the level wants: one flat line across the board.
    void DrawALine(const json& dump) {
        const JourneyDrawing::Box box = Board(dump);
        json line = json::array();
        // The 21 points run from a third of the side left of the centre to a third right of it:
        // with a side of 900, from -300 to +300 in steps of 30.
        for (int i = 0; i <= 20; ++i) line.push_back({box.centreX - box.side / 3 + i * box.side / 30, box.centreY});
        game_->Send({{"stroke", line}});
        // Callers look or clear straight after this, so the failed attempt has to register within
        // the wait.
        game_->Wait(1.2);
    }
    void Click(const std::string& path) {
        game_->Send({{"click", path}});
        game_->Wait(kLook);
    }

    std::filesystem::path dir_;
    std::unique_ptr<JourneySession> game_;
    const std::map<std::string, JourneyDrawing> drawings_ = JourneyDrawing::LoadDemo();
};

TEST_F(ChapterGuide, TheTutorialPointsTheWayThroughTheFirstLevel) {
    Launch();
    json dump = Look();
    ASSERT_FALSE(dump.is_null()) << game_->Errors();
    EXPECT_TRUE(Tutorial(dump).value("isShowLevel1", false));
    EXPECT_EQ(Tutorial(dump).value("animation", ""), "circle");

    DrawALine(dump);
    dump = Look();
    EXPECT_TRUE(Tutorial(dump).value("isShowLevel2", false)) << "a failed drawing shows the clear button's tap";
    EXPECT_EQ(Tutorial(dump).value("animation", ""), "click");
    Click("Canvas/ClearButton");
    dump = Look();
    EXPECT_EQ(Pref(dump, "tutorial2"), 1);
    EXPECT_EQ(Pref(dump, "tutorial1"), 0) << "the first step is finished by the win only";

    // The line above was the first failure; these are the second to the fourth, each cleared so
    // that the next starts on an empty board.
    for (int failure = 2; failure <= 4; ++failure) {
        DrawALine(dump);
        Click("Canvas/ClearButton");
    }
    DrawALine(dump);  // a clear would finish the shown steps again
    dump = Look();
    EXPECT_TRUE(Tutorial(dump).value("isShowLevel3", false)) << "the fifth failure shows the hint button's tap";
    EXPECT_EQ(Tutorial(dump).value("animation", ""), "click");
    Click("Canvas/HintButton");
    dump = Look();
    EXPECT_EQ(Pref(dump, "tutorial3"), 1);
    game_->Wait(1);
    Click("Canvas/PanelHint/Close");
    game_->Wait(1);

    Draw("sun", Look());
    dump = WaitUntil([](const json& d) { return ScreenDump::At(d["objects"], "Canvas/WinPopup") != nullptr; }, 10);
    ASSERT_FALSE(dump.is_null()) << "the sun did not win level 1";
    EXPECT_EQ(Pref(dump, "tutorial1"), 1);
}

TEST_F(ChapterGuide, TheListReplaysAPassedLevelAndLeadsBackToTheFrontier) {
    // Level 13 is the last one won, so 14 is the frontier. It lies in the second chapter, 14 / 10
    // = 1, which is the pager index expected when the list opens.
    Launch({{"LastWinLevelKey", 13}, {"LastProcessingLevelKey", 14}, {"CurrentLevelKey", 14}, {"FirstOpent", 1}});
    Click(kListButton);
    json dump = WaitUntil([](const json& d) { return ScreenDump::At(d["objects"], kList) != nullptr; }, 3);
    ASSERT_FALSE(dump.is_null()) << "the list did not open";
    EXPECT_EQ(ScreenDump::State(dump["objects"], "ChapterModeScroller").value("itemIndex", -1), 1);
    game_->Wait(1);  // the curtain opens on the list
    Click("Canvas/ListLevelPopup/LeftButton");
    game_->Wait(1);
    Click(LevelButton(2));
    // Both conditions matter: the level must have changed and the list must be gone before the
    // next steps use the screen.
    dump = WaitUntil([](const json& d) { return LevelShown(d) == 2 && !ScreenDump::At(d["objects"], kList); }, 4);
    ASSERT_FALSE(dump.is_null()) << "the third level of the first chapter was not played again: level "
                                 << LevelShown(Look()) << ", list " << (ScreenDump::At(Look()["objects"], kList) != nullptr)
                                 << ", pager " << ScreenDump::State(Look()["objects"], "ChapterModeScroller").dump();
    // Replaying an earlier level must leave the stored frontier alone.
    EXPECT_EQ(Pref(dump, "LastProcessingLevelKey"), 14);

    game_->Wait(1);
    Click(kListButton);
    game_->Wait(2);
    // Level 2 belongs to chapter index 0, while the frontier would give 1, so this tells the two
    // apart.
    EXPECT_EQ(ScreenDump::State(Look()["objects"], "ChapterModeScroller").value("itemIndex", -1), 0)
        << "the list opens on the chapter of the level played";
    Click("Canvas/ListLevelPopup/RightButton");
    game_->Wait(1);
    Click(LevelButton(14));
    dump = WaitUntil([](const json& d) { return LevelShown(d) == 14 && !ScreenDump::At(d["objects"], kList); }, 4);
    ASSERT_FALSE(dump.is_null()) << "the frontier did not come back";
}

TEST_F(ChapterGuide, WinningTheLastLevelOpensTheListInsteadOfADeadEnd) {
    // This first launch only serves to read the level count from the game's prefs; the second one
    // enters at the end of the journey.
    Launch({{"FirstOpent", 1}});
    const json first = Look();
    ASSERT_FALSE(first.is_null()) << game_->Errors();
    const int count = Pref(first, "LevelsCountKey");
    // Also stops here when the key is missing, since Pref then gives 0.
    ASSERT_GT(count, 0);
    // The count itself is used as the id of the last level, with the one before it as the last
    // win.
    Launch({{"LastWinLevelKey", count - 1}, {"LastProcessingLevelKey", count}, {"CurrentLevelKey", count}, {"FirstOpent", 1}});
    json dump = Look();
    ASSERT_EQ(LevelShown(dump), count);
    const std::string keyword = ScreenDump::State(dump["objects"], "LevelMode.LevelManager").value("keyword", "");
    // Checked before Draw, whose lookup would throw instead of naming the missing word.
    ASSERT_TRUE(drawings_.count(keyword)) << "no demo drawing of \"" << keyword << "\"";
    Draw(keyword, dump);
    dump = WaitUntil([](const json& d) { return ScreenDump::At(d["objects"], kNextButton) != nullptr; }, 15);
    ASSERT_FALSE(dump.is_null()) << "the last level was not won";
    // The look above only proves that the button is among the active objects, not that it has a
    // visible size, so the click is held back a while.
    game_->Wait(3.5);
    Click(kNextButton);
    dump = WaitUntil([](const json& d) { return ScreenDump::At(d["objects"], kList) != nullptr; }, 6);
    EXPECT_FALSE(dump.is_null()) << "Next after the last level leads to the level list";
}

}  // namespace
