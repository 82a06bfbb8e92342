/*
 * Checks the board's recognition over HTTP, from the strokes drawn to the request body, the
 * reading of the answer, the comment, the tutorial hints and the no-network panel. A fixture opens
 * the board in web mode against a local scripted service and gets the warm-up request out of the
 * way before a test draws. Two clocks matter: network answers arrive in real time while the frame
 * clock stands still, and the board reads them as frames pass. Tests therefore draw, deliver the
 * pending answers, then run frames, in that order.
 */
#include <gtest/gtest.h>

#include "drawing_test_board.h"
#include "drawing_test_service.h"
#include "server/ServiceHost.h"

namespace {

using Answer = ScriptedRecognitionService::Answer;

// The board on the web path against a scripted service; the level list's target is "cat".
class DrawingWebRecognizerTest : public DrawingBoardTest {
protected:
    // An empty url means the fixture's own service. The address is set before the board is built
    // because the board's first frame already sends a request. That warm-up takes the first
    // scripted answer: a script of two gives its second to the first drawing, while a script of
    // one serves both.
    void Open(GameState mode = GameState::ChapterMode, const std::string& url = "") {
        RecognizerSettings::SetUrl(url.empty() ? service.Url() : url);
        OpenScene(mode, false);
        BuildBoard();
        Frame();
        ScriptedRecognitionService::DeliverPendingAnswers();
        Frame(40);  // the warm-up's answer is read and discarded
    }
    // A stroke of five points, released; its answer reaches the game, then `frames` frames run.
    void DrawAndWait(int frames = 40, float y = 300) {
        // At sixty frames a second the default 40 frames are about 0.67 s, enough to pass the half
        // second after which the board reads an answer. Without the delivery step the frames could
        // run out before the network has answered.
        Stroke(200, y, 5);
        ScriptedRecognitionService::DeliverPendingAnswers();
        Frame(frames);
    }
    // Every Open makes a new chapter screen, so a reference taken before a later Open points at
    // the old one.
    FakePlayScreen<GameState::ChapterMode>& screen() { return *chapterScreen; }

    ScriptedRecognitionService service;
};

// The scripted answer names the target itself, so a board that checked the warm-up's answer would
// count a success here. The guess does land in dataRes, but no check and no comment follow.
TEST_F(DrawingWebRecognizerTest, TheFirstFrameSendsAnEmptyDrawingWhoseAnswerIsDiscarded) {
    service.Script({ScriptedRecognitionService::Guesses(R"("cat")")});
    Open();
    ASSERT_EQ(service.received().size(), 1u);
    EXPECT_EQ(
        service.received()[0].body,
        R"({"input_type":0,"requests":[{"language":"quickdraw","writing_guide":{"width":1080,"height":960},"ink":[]}]})");
    EXPECT_EQ(board->dataRes, std::vector<std::string>{"cat"});
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_EQ(board->result, "? ? ?");
}

TEST_F(DrawingWebRecognizerTest, AnUnreachableServiceOpensTheModesNoNetworkPanelAtOnce) {
    // The host binds a free port (port 0 lets the system choose) and is destroyed at the end of
    // the block, which leaves an address where nothing listens.
    std::string closedUrl;
    {
        server::ServiceConfig config;
        config.port = 0;
        server::ServiceHost host(config, recognizer::ClassifierLoad{});
        closedUrl = "http://127.0.0.1:" + std::to_string(host.Start());
    }
    for (GameState mode : {GameState::ChapterMode, GameState::OnlineMode}) {
        SCOPED_TRACE(int(mode));
        Open(mode, closedUrl);
        // Both references are taken after Open, so they count on this round's new screens from 0:
        // the failed warm-up makes 1, the failed drawing 2.
        auto& opened =
            mode == GameState::ChapterMode ? chapterScreen->noInternetOpens : onlineScreen->noInternetOpens;
        auto& other =
            mode == GameState::ChapterMode ? onlineScreen->noInternetOpens : chapterScreen->noInternetOpens;
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(board->result, "? ? ?");
        DrawAndWait();
        EXPECT_EQ(opened, 2);  // every drawing tries again, nothing more
        EXPECT_EQ(board->result, "? ? ?");
        // The board and the handler go before the next round opens its own; the frame lets their
        // removal finish.
        engine::Destroy(&board->gameObject());
        engine::Destroy(&handler->gameObject());
        Frame();
    }
}

TEST_F(DrawingWebRecognizerTest, AnswersOtherThan200OpenThePanelAndKeepTheWaitingComment) {
    struct Case {
        const char* what;
        std::function<void(ScriptedRecognitionService&)> script;
    };
    server::ServiceConfig config;
    config.port = 0;
    // An empty ClassifierLoad starts the real service without a model, which makes it answer 503.
    server::ServiceHost withoutModel(config, recognizer::ClassifierLoad{});
    const std::string realUrl = "http://127.0.0.1:" + std::to_string(withoutModel.Start());
    for (const auto& [what, url, status] : {std::tuple{"scripted 500", std::string(), 500},
                                            std::tuple{"the service without a model", realUrl, 503}}) {
        SCOPED_TRACE(what);
        // The first answer is for the warm-up, the second for the drawing. The failing body still
        // holds "cat", so a board that ignored the status could take it for a guess. The round
        // with its own url does not use this script.
        service.Script({Answer{200, R"(["SUCCESS",[["id",[],[],{}]]])"}, Answer{status, R"(["cat"])"}});
        Open(GameState::ChapterMode, url);
        // The warm-up may already have opened the panel, as it can against the service without a
        // model, so only the increase is compared.
        const int before = screen().noInternetOpens;
        DrawAndWait();
        EXPECT_EQ(screen().noInternetOpens, before + 1);
        EXPECT_EQ(board->result, "? ? ?");
        EXPECT_EQ(screen().doneChecks, 0);
        engine::Destroy(&board->gameObject());
        engine::Destroy(&handler->gameObject());
        Frame();
    }
}

// Two rules work side by side. The comment comes from the first guess alone: "dog","cat" says the
// drawing is unknown although "cat" is in the list. Success looks for the target among the first
// `limit` guesses, so the same answer still counts as done.
TEST_F(DrawingWebRecognizerTest, TheGuessesAreCheckedWithTheWebRules) {
    struct Case {
        const char* guesses;
        std::string target;
        int limit;
        int doneChecks;
        std::string result;
        // Whether the comment has also gone to the screen's ShowResult by the end of the wait.
        // That is so when the first guess is a word of the level list, even "ghost" with its empty
        // text.
        bool shownAtOnce;
    };
    // The limit counts places: "cat" in fourth place misses with limit 3 and hits with limit 4. A
    // repeated target counts each time, so "cat","cat" gives two done checks. "mouse" does not
    // match "computer mouse".
    const Case cases[] = {
        {R"("cat","dog")", "cat", 3, 1, "I see a cat", true},
        {R"("squiggle","cat")", "cat", 3, 1, "I don't know what that is", false},
        {R"("dog","cat")", "cat", 3, 1, "I don't know what that is", false},
        {R"("ghost")", "cat", 3, 0, "I don't know what that is", true},
        {R"("circle","dog","cat")", "cat", 2, 0, "I see a circle", true},
        {R"("a","b","c","cat")", "cat", 3, 0, "I don't know what that is", false},
        {R"("a","b","c","cat")", "cat", 4, 1, "I don't know what that is", false},
        {R"("cat","cat")", "cat", 2, 2, "I see a cat", true},
        {R"("mouse")", "computer mouse", 3, 0, "I don't know what that is", false},
        {R"("")", "cat", 3, 0, "I don't know what that is", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guesses);
        service.Script({ScriptedRecognitionService::Guesses(c.guesses)});
        Open();
        // Open makes a new level list with its default target and limit, so the case's values can
        // be set only after it and must be there before the drawing is checked.
        chapterLevels->keyword = c.target;
        chapterLevels->limit = c.limit;
        DrawAndWait();
        EXPECT_EQ(screen().doneChecks, c.doneChecks);
        EXPECT_EQ(board->result, c.result);
        EXPECT_EQ(screen().shown,
                  c.shownAtOnce ? std::vector<std::string>{c.result} : std::vector<std::string>{});
        EXPECT_FALSE(board->isDoneCheck);  // only the on-device path freezes the board
        EXPECT_EQ(screen().hintCloses, 0);
        EXPECT_EQ(tutorial->Count("hide2"), c.doneChecks);
        // A miss raises count to 1 and a hit leaves it at 0, on a board that is new for each case.
        EXPECT_EQ(board->count, c.doneChecks ? 0 : 1);
        engine::Destroy(&board->gameObject());
        // This takes the level list and the tutorial along, as they share the screens object, so
        // the next case counts from zero.
        engine::Destroy(&screen().gameObject());
        engine::Destroy(&handler->gameObject());
        Frame();
    }
}

// A 200 whose body is no recognizer answer is a failed request: the player is told, not left
// waiting. An answer of the right shape without guesses is only an empty answer.
TEST_F(DrawingWebRecognizerTest, ABodyWithoutGuessesLeavesTheWaitingComment) {
    struct Case {
        const char* body;
        bool failed;
    };
    // In the fourth body the guesses are a string where a list belongs, which makes it a failure;
    // the last body has an empty list there and is not one.
    for (const Case& c : {Case{R"(["ERROR"])", true}, Case{"not json", true}, Case{"\x1f\x8b\x08garbage", true},
                          Case{R"(["SUCCESS",[["id","cat",[],{}]]])", true},
                          Case{R"(["SUCCESS",[["id",[],[],{}]]])", false}}) {
        SCOPED_TRACE(c.body);
        service.Script({Answer{200, R"(["SUCCESS",[["id",[],[],{}]]])"}, Answer{200, c.body}});
        Open();
        const int before = screen().noInternetOpens;
        DrawAndWait();
        EXPECT_EQ(screen().noInternetOpens, before + (c.failed ? 1 : 0));
        EXPECT_EQ(board->result, "? ? ?");
        // Neither kind of body leads to a check, so count does not rise and the player loses no
        // attempt towards the hints.
        EXPECT_TRUE(board->dataRes.empty());
        EXPECT_EQ(board->count, 0);
        engine::Destroy(&board->gameObject());
        engine::Destroy(&handler->gameObject());
        Frame();
    }
}

TEST_F(DrawingWebRecognizerTest, AnEarlyAnswerIsReadHalfASecondAfterTheRequest) {
    service.Script({ScriptedRecognitionService::Guesses(R"("dog")")});
    Open();
    // Holding starts after Open, because Open waits for the warm-up's answer and a held one would
    // keep it waiting until its timeout.
    service.Hold();
    Stroke(200, 300, 5);  // the request goes out in the release frame
    Frame(11);            // 0.2 s after the request
    service.Release();
    ScriptedRecognitionService::DeliverPendingAnswers();
    // 11 + 16 = 27 frames are 0.45 s, just short of the half second, although the answer has long
    // been delivered. Four more make 31 frames, or 0.52 s.
    Frame(16);  // 0.45 s
    EXPECT_EQ(board->result, "? ? ?");
    Frame(4);  // 0.52 s
    EXPECT_EQ(board->result, "I don't know what that is");
}

TEST_F(DrawingWebRecognizerTest, TouchingTheBoardDuringTheWaitDropsTheAnswerAndTheReleaseAsksAgain) {
    service.Script({ScriptedRecognitionService::Guesses(R"("cat")")});
    Open();
    Stroke(200, 300, 5);
    ScriptedRecognitionService::DeliverPendingAnswers();
    // Ten frames are about 0.17 s, so the press below falls inside the half-second wait.
    Frame(10);
    Down(200, 500);
    Frame(40);
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_EQ(board->result, "? ? ?");
    Up(200, 500);  // a dot: the whole drawing goes out again, the dot with it
    ScriptedRecognitionService::DeliverPendingAnswers();
    Frame(40);
    // The three are the warm-up, the first stroke and the whole drawing after the dot.
    ASSERT_EQ(service.received().size(), 3u);
    const auto ink = nlohmann::json::parse(service.received().back().body)["requests"][0]["ink"];
    ASSERT_EQ(ink.size(), 2u);
    // A stroke's first list holds its x values; the dot has the single value 200.
    EXPECT_EQ(ink[1][0], nlohmann::json::array({200}));
    EXPECT_EQ(screen().doneChecks, 1);
}

// Drawings whose last stroke is too short to be sent on its own: the release still brings an
// answer for everything on the board, as long as the drawing has enough points in all.
TEST_F(DrawingWebRecognizerTest, AShortLastStrokeIsAnsweredWithTheWholeDrawing) {
    const struct {
        const char* drawing;
        int firstMoves;  // moves of the first stroke (points: moves + 1 pressed)
        int lastMoves;   // moves of the short last stroke
        bool answered;
    } cases[] = {{"a line, then a dot", 5, 0, true},
                 {"a line, then a tap-and-flick", 5, 1, true},
                 {"a line, then a three-point flick", 5, 2, true},
                 {"two dots", 0, 0, false},
                 {"a dot and a two-point flick", 0, 1, false}};
    service.Script({ScriptedRecognitionService::Guesses(R"("cat")")});
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        // One board serves all the cases, so it is cleared first; otherwise strokes of the last
        // case would add to the points and the ink of this one.
        board->DestroyChild();
        Frame();
        const int doneBefore = screen().doneChecks;
        const size_t postedBefore = service.received().size();
        Stroke(200, 300, c.firstMoves);
        // Five frames keep the second press inside the wait for the first stroke's answer, so that
        // request is given up and a hit comes from the second release alone.
        Frame(5);
        Stroke(500, 600, c.lastMoves);
        ScriptedRecognitionService::DeliverPendingAnswers();
        Frame(40);
        EXPECT_EQ(screen().doneChecks - doneBefore, c.answered ? 1 : 0);
        if (!c.answered) {
            // With too few points in all, nothing is posted; it is not merely left unanswered.
            EXPECT_EQ(service.received().size(), postedBefore);
            continue;
        }
        // The request for the first stroke, given up, may reach the service after the second.
        const auto received = service.received();
        // Stays null unless a request with exactly two strokes turns up, whatever order the
        // requests came in.
        nlohmann::json whole;
        for (size_t i = postedBefore; i < received.size(); ++i) {
            const auto ink = nlohmann::json::parse(received[i].body)["requests"][0]["ink"];
            if (ink.size() == 2) whole = ink;
        }
        ASSERT_FALSE(whole.is_null()) << "no request held the whole drawing";
        EXPECT_EQ(whole[1][0].size(), size_t(c.lastMoves + 1));
    }
}

TEST_F(DrawingWebRecognizerTest, OfTwoQuickReleasesOnlyTheSecondAnswerCounts) {
    // The reply depends on the number of strokes, not on arrival order, since two requests sent
    // close together may reach the service either way round.
    service.answerFor = [](const std::string& body) {
        const size_t strokes = nlohmann::json::parse(body)["requests"][0]["ink"].size();
        return ScriptedRecognitionService::Guesses(strokes == 2 ? R"("circle")" : R"("cat")");
    };
    Open();
    service.Hold();
    Stroke(200, 300, 5);
    Stroke(200, 500, 5);
    service.Release();
    ScriptedRecognitionService::DeliverPendingAnswers();
    Frame(40);
    // The first stroke's answer is the target "cat", so a done check here would mean the given-up
    // request was still read.
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_EQ(board->dataRes, std::vector<std::string>{"circle"});
    EXPECT_EQ(board->result, "I see a circle");
}

TEST_F(DrawingWebRecognizerTest, AnAnswerForAClearedBoardIsNotChecked) {
    service.Script({ScriptedRecognitionService::Guesses(R"("cat")")});
    Open();
    Stroke(200, 300, 5);
    board->DestroyChild();
    ScriptedRecognitionService::DeliverPendingAnswers();
    Frame(40);
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_EQ(board->result, "");  // the clear emptied it and the answer is dropped
    EXPECT_EQ(board->dataRes, std::vector<std::string>{"cat"});  // read, but not checked
}

TEST_F(DrawingWebRecognizerTest, FailedChecksInChapterModeBringTheTutorialHints) {
    service.Script({ScriptedRecognitionService::Guesses(R"("dog")")});
    Open();
    // The strokes lie at y = 250, 400, 550, 700 and 850, inside the drawing area. Sixty frames, a
    // full second, let the delayed hints of each miss appear before the next press could stop
    // them.
    for (int attempt = 1; attempt <= 5; ++attempt) DrawAndWait(60, 100.f + 150.f * float(attempt));
    EXPECT_EQ(board->count, 5);
    EXPECT_EQ(tutorial->Count("show2"), 5);
    EXPECT_EQ(tutorial->Count("show3"), 1);

    // A sample recorded within 0.25 s stops the last delay started (step 3), not step 2's.
    DrawAndWait(0, 900);
    // Runs frame by frame and stops as soon as the sixth miss is counted, so the press comes right
    // after it. The bound of 60 keeps a missing answer from looping forever.
    for (int frame = 0; frame < 60 && board->count < 6; ++frame) Frame();
    ASSERT_EQ(board->count, 6);
    Down(300, 800);
    Frame(30);
    EXPECT_EQ(tutorial->Count("show2"), 6);
    EXPECT_EQ(tutorial->Count("show3"), 1);
}

TEST_F(DrawingWebRecognizerTest, OutsideChapterPlayTheGuessesAreNotChecked) {
    service.Script({ScriptedRecognitionService::Guesses(R"("cat")")});
    // The flag is changed after Open because Open creates the screen. The answer is the target, so
    // a check would show as a done check.
    Open();
    screen().statusPlay = false;
    DrawAndWait();
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_EQ(board->result, "? ? ?");
}

TEST_F(DrawingWebRecognizerTest, TheRealServiceRecognizesADrawing) {
    server::ServiceConfig config;
    config.port = 0;
    recognizer::ClassifierLoad model =
        recognizer::DoodleClassifier::Load(server::ServiceConfig::ResolveDataPath(config.modelPath),
                                           server::ServiceConfig::ResolveDataPath(config.classesPath));
    // The model files are optional for a test run; without them the test is skipped, not failed.
    if (!model) GTEST_SKIP() << "no recognizer model: " << model.error;
    server::ServiceHost host(config, model);
    const int port = host.Start();
    ASSERT_GT(port, 0);
    Open(GameState::OnlineMode, "http://127.0.0.1:" + std::to_string(port));
    Down(300, 500);
    // Ten degrees a step, 36 steps: a full circle of radius 200 about (340, 500). Step 9 is at
    // (340, 700) and step 36 at (540, 500). The press and the release lie inside the circle.
    for (int i = 1; i <= 36; ++i) {
        const double a = i * 3.14159265 / 18;
        Move(float(540 + 200 * std::cos(a) - 200), float(500 + 200 * std::sin(a)));
    }
    Up(340, 500);
    ScriptedRecognitionService::DeliverPendingAnswers();
    Frame(40);
    // The number of guesses and a changed comment are checked, not the word, so another model may
    // name the circle differently.
    EXPECT_EQ(board->dataRes.size(), 10u);
    EXPECT_NE(board->result, "? ? ?");
}

}  // namespace
