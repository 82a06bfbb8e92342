/*
 * Builds a play scene in which tests can draw with simulated touches and read back what the board
 * told the rest of the game. The fakes register in component slots when they awake and record the
 * calls they receive in public counters and vectors. The fixture's constructor sets up input,
 * services and texts, and its destructor puts the process-wide settings back. A test calls
 * OpenScene, then BuildBoard, then runs a frame so that the board starts before the first stroke.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/drawing/DrawingBoard.h"
#include "game/drawing/DrawingSounds.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/RecognitionScreen.h"
#include "game/drawing/RecognitionTarget.h"
#include "game/drawing/RecognizerSettings.h"
#include "game/drawing/RecognizerUseReport.h"
#include "game/drawing/TutorialSteps.h"

// Stand-ins for the screens, the level list, the tutorial, the sound and the analytics that the
// board talks to, each filling its role while it lives.

template <GameState Mode>
class FakePlayScreen : public engine::Component, public RecognitionScreen {
public:
    // A test sets this to false after OpenScene to make the board treat play as stopped; guesses
    // are then not checked.
    bool statusPlay = true;
    int doneChecks = 0;
    int hintCloses = 0;
    int noInternetOpens = 0;
    std::vector<std::string> shown;

    // The mode is part of the slot type, so the chapter and online screens can live on one object
    // without displacing each other, and a test can tell which of them was called.
    void Awake() override { ComponentSlot<RecognitionScreen, int(Mode)>::Register(this, *this); }
    bool IsStatusPlay() const override { return statusPlay; }
    void SetDoneCheck() override { ++doneChecks; }
    void ShowResult(const std::string& comment) override { shown.push_back(comment); }
    void ClosePanelHintIfShown() override { ++hintCloses; }
    void OpenPanelNoInternet() override { ++noInternetOpens; }
};

// A level list of (keyword, keywordTerms) pairs with one target.
template <GameState Mode>
class FakeLevelList : public engine::Component, public RecognitionTarget {
public:
    std::string keyword = "cat";
    int limit = 3;
    // The second half of each pair is a localization term that UseComments defines. "ghost" is
    // there for a word the list knows but whose English text is empty.
    std::vector<std::pair<std::string, std::string>> levels = {{"cat", "WORD_CAT"},
                                                               {"computer mouse", "WORD_MOUSE"},
                                                               {"circle", "WORD_CIRCLE"},
                                                               {"ghost", "WORD_GHOST"}};

    void Awake() override { ComponentSlot<RecognitionTarget, int(Mode)>::Register(this, *this); }
    std::string TargetKeyword() const override { return keyword; }
    int GuessLimit() const override { return limit; }
    // The match is exact and on the whole keyword: "mouse" does not find "computer mouse" and
    // gives nullopt, like any unknown word.
    std::optional<std::string> KeywordTermsOf(std::string_view word) const override {
        for (const auto& [levelKeyword, terms] : levels) {
            if (levelKeyword == word) return terms;
        }
        return std::nullopt;
    }
};

class FakeTutorial : public engine::Component, public TutorialSteps {
public:
    // Tutorial calls in the order they came, as short tags; Count compares whole tags, so a
    // misspelled tag simply counts 0.
    std::vector<std::string> calls;
    void Awake() override { ComponentSlot<TutorialSteps>::Register(this, *this); }
    void HideTutorialLevel1() override { calls.push_back("hide1"); }
    void HideTutorialPointer1() override { calls.push_back("pointer1"); }
    void HideTutorialLevel2() override { calls.push_back("hide2"); }
    void HideTutorialLevel3() override { calls.push_back("hide3"); }
    void ShowTutorialLevel2() override { calls.push_back("show2"); }
    void ShowTutorialLevel3() override { calls.push_back("show3"); }
    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

class FakeDrawingSounds : public engine::Component, public DrawingSounds {
public:
    // Plays and stops go to separate lists, so the order between a play and a stop is not kept.
    std::vector<std::string> played, stopped;
    void Awake() override { ComponentSlot<DrawingSounds>::Register(this, *this); }
    void PlaySfxIsExist(std::string_view clip) override { played.emplace_back(clip); }
    void StopSF(std::string_view clip) override { stopped.emplace_back(clip); }
};

class FakeUseReport : public engine::Component, public RecognizerUseReport {
public:
    std::vector<bool> reports;
    void Awake() override { ComponentSlot<RecognizerUseReport>::Register(this, *this); }
    void ClassifyGameMode(bool offline) override { reports.push_back(offline); }
};

// A play scene on a 1080 x 1920 screen: camera, game handler, the stand-ins above and the board
// built by the scene code, with comment texts in English. The drawing area spans screen pixels
// 30..1050 across and 30..930 up from the bottom.
class DrawingBoardTest : public GameWorldTest {
protected:
    // Input is reset before the screen size is set, so nothing queued by an earlier test reaches
    // this one. The texts are in place before the scene objects exist.
    DrawingBoardTest() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::EngineServices::Install(world());
        UseComments();
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    }
    // Settings, data root, texts and input are static state that outlives the fixture, so they are
    // put back here. The data root is moved away before its folder is deleted, and the reload
    // drops this test's texts.
    ~DrawingBoardTest() override {
        RecognizerSettings::SetUseOfflineModel(true);
        RecognizerSettings::SetUrl(RecognizerSettings::kDefaultUrl);
        engine::Resources::SetDataRoot({});
        engine::Localization::Reload();
        std::filesystem::remove_all(root_);
        engine::Input::Reset();
    }

    // Creates the scene's objects for a mode and recognizer; the board starts on the next frame.
    void OpenScene(GameState mode, bool offline) {
        // The recognizer choice is held both in the static settings and on the handler; both get
        // the same value before the board is built.
        RecognizerSettings::SetUseOfflineModel(offline);
        handler = engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>();
        handler->currentState = mode;
        handler->useOfflineModel = offline;
        // All the fakes share this one object, so destroying it through any of them removes the
        // whole set. A second OpenScene makes a new set and moves the pointers below to it.
        engine::GameObject* screens = engine::GameObject::Create("Screens");
        chapterScreen = screens->AddComponent<FakePlayScreen<GameState::ChapterMode>>();
        onlineScreen = screens->AddComponent<FakePlayScreen<GameState::OnlineMode>>();
        chapterLevels = screens->AddComponent<FakeLevelList<GameState::ChapterMode>>();
        onlineLevels = screens->AddComponent<FakeLevelList<GameState::OnlineMode>>();
        tutorial = screens->AddComponent<FakeTutorial>();
        sounds = screens->AddComponent<FakeDrawingSounds>();
        report = screens->AddComponent<FakeUseReport>();
    }
    LineCreator* BuildBoard() {
        board = DrawingBoard::Build();
        return board;
    }

    // Coordinates are screen pixels with y counted up from the bottom. Each call runs one frame,
    // so time passes with every event.
    void Down(float x, float y) { Pointer(engine::Input::PointerEvent::Down, x, y); }
    void Move(float x, float y) { Pointer(engine::Input::PointerEvent::Move, x, y); }
    void Up(float x, float y) { Pointer(engine::Input::PointerEvent::Up, x, y); }
    // A press, `moves` frames of moves 10 pixels to the right each, and a release.
    void Stroke(float x, float y, int moves) {
        Down(x, y);
        for (int i = 1; i <= moves; ++i) Move(x + 10.f * float(i), y);
        // The release repeats the last position. Stroke(200, 300, 5) ends at x = 250 after seven
        // frames: press, five moves, release. With 0 moves it is a dot.
        Up(x + 10.f * float(moves), y);
    }

    // These pointers do not own their components. They are null until OpenScene or BuildBoard
    // fills them and dangle once the object behind them is destroyed.
    GameHandler* handler = nullptr;
    FakePlayScreen<GameState::ChapterMode>* chapterScreen = nullptr;
    FakePlayScreen<GameState::OnlineMode>* onlineScreen = nullptr;
    FakeLevelList<GameState::ChapterMode>* chapterLevels = nullptr;
    FakeLevelList<GameState::OnlineMode>* onlineLevels = nullptr;
    FakeTutorial* tutorial = nullptr;
    FakeDrawingSounds* sounds = nullptr;
    FakeUseReport* report = nullptr;
    LineCreator* board = nullptr;

private:
    // One pointer event, then one frame.
    void Pointer(engine::Input::PointerEvent event, float x, float y) {
        // The event is queued before the frame that consumes it, and one frame per event keeps
        // moves from being merged into one step.
        engine::Input::QueuePointer(event, {x, y});
        Frame();
    }

    void UseComments() {
        // The process id in the name keeps test processes that run side by side from sharing, or
        // deleting, one folder.
        root_ = std::filesystem::temp_directory_path() / ("doodle-drawing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Localization");
        std::ofstream(root_ / "Localization" / "Drawing.json") << R"({"terms":{
            "DRAW_UNDERSTAND": {"English": "I don't know what that is"},
            "DRAW_OHNO_1": {"English": "I see [...]"},
            "DRAW_OHNO_2": {"English": "I see [...]"},
            "DRAW_OHNO_3": {"English": "I see [...]"},
            "DRAW_OHNO_4": {"English": "I see [...]"},
            "DRAW_OHNO_5": {"English": "I see [...]"},
            "WORD_CAT": {"English": "a cat"},
            "WORD_MOUSE": {"English": "a computer mouse"},
            "WORD_CIRCLE": {"English": "a circle"},
            "WORD_GHOST": {"English": ""}}})";
        engine::Resources::SetDataRoot(root_);
        engine::Localization::Reload();
        engine::Localization::SetCurrentLanguage("English");
    }

    std::filesystem::path root_;
};
