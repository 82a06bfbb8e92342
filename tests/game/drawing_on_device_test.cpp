/*
 * Follows a drawing along the on-device path: pointer strokes become lines on the board, a pause
 * turns them into one vector, the classifier answers on its own thread, and a later frame hands
 * the answer to the board on the main thread. A scripted classifier stands in for the model in
 * most tests. The board asks once at start to warm the classifier up, so the call counts below
 * begin at one. A test has to wait for the classifier and then run a frame before it looks at the
 * board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

#include "drawing_test_board.h"
#include "drawing_test_service.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/drawing/AndroidTensorFlowJavaConnector.h"
#include "recognizer/InkVector.h"

namespace {

// A classifier that answers from a script and records what it was asked, on its own thread.
struct ScriptedInference {
    // Guards the fields below, which the classifier's thread uses while a test may change the
    // answer or count the calls. Tests that read the lists directly wait until the classifier is
    // idle first.
    std::mutex mutex;
    std::vector<std::string> answer = {"cat"};
    std::vector<std::vector<double>> vectors;
    std::vector<int> results;
    std::vector<std::thread::id> threads;

    // The returned function holds the shared pointer, so the script lives as long as the connector
    // can still call it, even if the fixture lets go earlier. The answer is copied while the lock
    // is held.
    DoodleClassifierBridge::Inference Function(const std::shared_ptr<ScriptedInference>& self) {
        return [self](const std::vector<double>& vector, int count) {
            std::lock_guard lock(self->mutex);
            self->vectors.push_back(vector);
            self->results.push_back(count);
            self->threads.push_back(std::this_thread::get_id());
            return self->answer;
        };
    }
    void Answer(std::vector<std::string> names) {
        std::lock_guard lock(mutex);
        answer = std::move(names);
    }
    size_t Calls() {
        std::lock_guard lock(mutex);
        return vectors.size();
    }
};

// A global, because the listener is a plain function pointer and can carry no state; the test that
// uses it clears it first.
std::vector<std::thread::id> g_deliveryThreads;
void RecordDelivery(std::string) { g_deliveryThreads.push_back(std::this_thread::get_id()); }

// The board on the on-device path with a scripted classifier; the level list's target is "cat".
class DrawingOnDeviceTest : public DrawingBoardTest {
protected:
    // The connector has to exist before the board, which otherwise turns to the web service. The
    // last two steps use up the warm-up answer, so a test starts with an idle classifier.
    void Open(GameState mode = GameState::ChapterMode) {
        OpenScene(mode, true);
        connector = engine::GameObject::Create("AndroidTensorFlowJavaConnector")
                        ->AddComponent<AndroidTensorFlowJavaConnector>(inference->Function(inference));
        BuildBoard();
        Frame();
        Answered();
    }
    // Lets every started inference answer and the answers reach the board.
    void Answered() {
        // Waiting only ends the inference; its answer is delivered during a frame, so the frame
        // must come second.
        connector->classifier().WaitUntilIdle();
        Frame();
    }
    // A stroke of `moves` + 1 points, then the 0.5 s pause and the classifier's answer.
    void DrawAndClassify(float y = 300, int moves = 5) {
        Stroke(200, y, moves);
        // 31 frames are just over the half-second pause and 28 just under it, as the pause test
        // below relies on.
        Frame(31);
        Answered();
    }
    std::vector<std::vector<engine::Vec2>> BoardStrokes() const {
        std::vector<std::vector<engine::Vec2>> strokes;
        for (const auto& line : board->m_lineList) strokes.push_back(line->points());
        return strokes;
    }
    FakePlayScreen<GameState::ChapterMode>& screen() { return *chapterScreen; }

    std::shared_ptr<ScriptedInference> inference = std::make_shared<ScriptedInference>();
    AndroidTensorFlowJavaConnector* connector = nullptr;
};

// The script answers "cat", which is also the target, so a warm-up answer that was not ignored
// would show up as a finished check.
TEST_F(DrawingOnDeviceTest, TheWarmUpRunsAtStartAndItsAnswerIsIgnored) {
    Open();
    EXPECT_EQ(inference->Calls(), 1u);
    EXPECT_EQ(report->reports, std::vector<bool>{true});
    EXPECT_FALSE(board->isFake);
    EXPECT_EQ(screen().doneChecks, 0);
    EXPECT_TRUE(board->arrListResult.empty());
    EXPECT_TRUE(handler->useOfflineModel);
}

TEST_F(DrawingOnDeviceTest, TheVectorIsBuiltFromTheRenderedStrokesAndAsksForTenResults) {
    Open();
    Stroke(200, 300, 5);
    Stroke(300, 600, 8);
    Frame(31);
    Answered();
    // The warm-up and one call for both strokes: the second press came before the pause was over,
    // so the first stroke was not classified alone.
    ASSERT_EQ(inference->Calls(), 2u);
    recognizer::InkStrokes expected;
    for (const auto& stroke : BoardStrokes()) {
        auto& copy = expected.emplace_back();
        for (const auto& p : stroke) copy.push_back({p.x, p.y});
    }
    EXPECT_EQ(inference->vectors.back(), recognizer::InkVector::FromStrokes(expected));
    EXPECT_EQ(inference->results.back(), 10);
    EXPECT_TRUE(board->m_duplicatedLineList.empty());
    EXPECT_EQ(board->m_lineList.size(), 2u);
    EXPECT_TRUE(board->ink->empty());  // the on-device path records no ink
}

TEST_F(DrawingOnDeviceTest, InferenceRunsOffTheMainThreadAndItsAnswerArrivesOnIt) {
    g_deliveryThreads.clear();
    // Registered before Open so that the warm-up's delivery is recorded as well, which makes two
    // deliveries with the drawing's.
    EventDispacher<std::string>::AddListener(EventName::On_Draw_Received_Result,
                                             Callback<std::string>(&RecordDelivery));
    Open();
    DrawAndClassify();
    EventDispacher<std::string>::RemoveListener(EventName::On_Draw_Received_Result,
                                                Callback<std::string>(&RecordDelivery));
    ASSERT_EQ(g_deliveryThreads.size(), 2u);
    for (auto id : g_deliveryThreads) EXPECT_EQ(id, std::this_thread::get_id());
    for (auto id : inference->threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(DrawingOnDeviceTest, ClassificationWaitsForAHalfSecondPause) {
    Open();
    Stroke(200, 300, 5);
    Frame(28);
    Down(200, 600);  // a new press within the pause stops the pending classification
    // Longer than the pause, but the pointer is still down, so nothing may start. The pause is
    // counted anew from the release: 28 frames are too few, three more are enough.
    Frame(40);
    connector->classifier().WaitUntilIdle();
    EXPECT_EQ(inference->Calls(), 1u);
    for (int i = 1; i <= 5; ++i) Move(200.f + 10.f * float(i), 600);
    Up(250, 600);
    Frame(28);
    connector->classifier().WaitUntilIdle();
    EXPECT_EQ(inference->Calls(), 1u);
    Frame(3);
    connector->classifier().WaitUntilIdle();
    EXPECT_EQ(inference->Calls(), 2u);
    EXPECT_EQ(inference->vectors.back().size() % 3, 0u);
}

TEST_F(DrawingOnDeviceTest, AStrokeOfFewerThanFourPointsIsNotClassified) {
    Open();
    DrawAndClassify(300, 2);
    EXPECT_EQ(inference->Calls(), 1u);
    EXPECT_EQ(board->m_lineList.size(), 1u);
}

// The classification a new press stopped is started again by its release, even for a dot: the
// player's whole drawing is classified, as long as it has enough points in all.
TEST_F(DrawingOnDeviceTest, AShortLastStrokeIsClassifiedWithTheWholeDrawing) {
    // At least four points are needed over all strokes. A stroke has one point more than its
    // moves, except a dot, which has two: two dots make 2 + 2 = 4 and are classified, a flick
    // alone has 3 and is not. A firstMoves of -1 means there is no first stroke.
    const struct {
        const char* drawing;
        int firstMoves, lastMoves;
        bool classified;
    } cases[] = {{"a line, then a dot", 5, 0, true},
                 {"a line, then a flick of three points", 5, 2, true},
                 {"a dot, then a line", 0, 5, true},
                 {"two dots", 0, 0, true},  // each dot is drawn with two points
                 {"a dot alone", -1, 0, false},
                 {"a three-point flick alone", -1, 2, false}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        board->DestroyChild();
        board->isDoneCheck = false;  // as the screen does after a match
        Frame();
        const size_t before = inference->Calls();
        if (c.firstMoves >= 0) {
            Stroke(200, 300, c.firstMoves);
            Frame(10);  // less than the half-second pause: that classification is still waiting
        }
        Stroke(500, 600, c.lastMoves);
        Frame(31);
        Answered();
        EXPECT_EQ(inference->Calls() - before, c.classified ? 1u : 0u);
        if (c.classified) EXPECT_EQ(board->m_lineList.size(), c.firstMoves >= 0 ? 2u : 1u);
    }
    // The script answers "cat" each time, so each of the four classified drawings is a match.
    EXPECT_EQ(screen().doneChecks, 4);
}

// The distance is measured from the last kept point, not from the last pointer position: 204 is
// only 0.02 units from 202 but 0.04 from 200, so it is kept.
TEST_F(DrawingOnDeviceTest, StrokesKeepPointsMoreThanThreeHundredthsApartAndATapLeavesADot) {
    Open();
    Down(200, 300);
    Move(202, 300);  // 0.02 units: dropped
    Move(204, 300);  // 0.04 units from the kept point: kept
    Move(206, 300);  // 0.02 units from the kept point: dropped
    Up(206, 300);
    ASSERT_EQ(board->m_lineList.size(), 1u);
    ASSERT_EQ(board->m_lineList[0]->positionCount(), 2);
    EXPECT_NEAR(board->m_lineList[0]->GetPosition(1).x - board->m_lineList[0]->GetPosition(0).x, 0.04f, 1e-4);

    // A tap has no movement, so the release adds a second point 0.05 units to the right at the
    // same height, which gives the line a length.
    Down(500, 500);
    Up(500, 500);
    ASSERT_EQ(board->m_lineList.size(), 2u);
    const auto& dot = *board->m_lineList[1];
    ASSERT_EQ(dot.positionCount(), 2);
    EXPECT_NEAR(dot.GetPosition(1).x - dot.GetPosition(0).x, 0.05f, 1e-6);
    EXPECT_EQ(dot.GetPosition(1).y, dot.GetPosition(0).y);
    EXPECT_FALSE(board->m_currentStroke);
}

TEST_F(DrawingOnDeviceTest, AnswersAreSplitAtCommasAndMouseBecomesComputerMouse) {
    Open();
    // The list ends with an extra empty entry, so one name gives two entries and an empty answer
    // gives two empty ones. The renaming needs the whole name: "mousetrap" stays as it is.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"mouse, cat", {"computer mouse", "cat", ""}},
        {"cat", {"cat", ""}},
        {"", {"", ""}},
        {"house, mouse, mousetrap", {"house", "computer mouse", "mousetrap", ""}},
    };
    for (const auto& [answer, guesses] : cases) {
        board->OnProcessResult(answer);
        EXPECT_EQ(board->arrListResult, guesses) << answer;
    }
}

TEST_F(DrawingOnDeviceTest, TheGuessesAreCheckedWithTheOnDeviceRules) {
    struct Case {
        std::vector<std::string> answer;
        std::string target;
        int limit;
        bool matched;
        std::string result;
        bool shownAtOnce;
    };
    const Case cases[] = {
        {{"mouse", "cat"}, "computer mouse", 3, true, "I see a computer mouse", true},
        {{"a", "b", "c", "cat"}, "cat", 3, false, "I don't know what that is", false},
        {{"a", "b", "c", "cat"}, "cat", 4, true, "I don't know what that is", false},
        {{"squiggle", "cat"}, "cat", 3, true, "I don't know what that is", false},
        {{}, "cat", 3, false, "I don't know what that is", false},
        {{"ghost", "dog"}, "cat", 3, false, "I don't know what that is", true},
        {{"circle"}, "cat", 3, false, "I see a circle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + std::to_string(c.limit) + " " + (c.answer.empty() ? "-" : c.answer[0]));
        inference->Answer(c.answer);
        Open();
        chapterLevels->keyword = c.target;
        chapterLevels->limit = c.limit;
        DrawAndClassify();
        EXPECT_EQ(screen().doneChecks, c.matched ? 1 : 0);
        EXPECT_EQ(board->isDoneCheck, c.matched);
        EXPECT_EQ(screen().hintCloses, c.matched ? 1 : 0);
        EXPECT_EQ(tutorial->Count("hide3"), c.matched ? 1 : 0);
        EXPECT_EQ(board->result, c.result);
        EXPECT_EQ(screen().shown,
                  c.shownAtOnce ? std::vector<std::string>{c.result} : std::vector<std::string>{});
        // Each case opens a new scene, so the old objects have to go, or the old board would still
        // listen and take the next case's answer.
        engine::Destroy(&board->gameObject());
        engine::Destroy(&screen().gameObject());
        engine::Destroy(&handler->gameObject());
        engine::Destroy(&connector->gameObject());
        Frame();
    }
}

// While isDoneCheck is set, a new drawing leaves no lines and starts no inference, so the calls
// stay at two. Clearing the lines and the flag lets the third call through.
TEST_F(DrawingOnDeviceTest, AMatchFreezesTheBoardUntilTheScreenClearsIt) {
    Open(GameState::OnlineMode);
    DrawAndClassify();
    EXPECT_EQ(onlineScreen->doneChecks, 1);
    EXPECT_TRUE(board->isDoneCheck);
    EXPECT_EQ(tutorial->Count("hide2") + tutorial->Count("hide3"), 0);  // no tutorial outside Chapter mode
    const size_t strokes = board->m_lineList.size();
    DrawAndClassify(600);
    EXPECT_EQ(board->m_lineList.size(), strokes);
    EXPECT_EQ(inference->Calls(), 2u);

    board->DestroyChild();
    board->isDoneCheck = false;
    Frame();
    EXPECT_TRUE(board->m_lineList.empty());
    EXPECT_EQ(board->Lines->transform().children().size(), 0u);
    DrawAndClassify(600);
    EXPECT_EQ(inference->Calls(), 3u);
}

TEST_F(DrawingOnDeviceTest, WithoutAClassifierTheBoardTurnsToTheWebService) {
    ScriptedRecognitionService service;
    // Set before the board is built, because the board sends its first request while starting.
    RecognizerSettings::SetUrl(service.Url());
    OpenScene(GameState::ChapterMode, true);
    BuildBoard();
    Frame();
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_FALSE(handler->useOfflineModel);
    EXPECT_FALSE(RecognizerSettings::UseOfflineModel());
    EXPECT_TRUE(report->reports.empty());
    EXPECT_EQ(service.received().size(), 1u);
}

TEST_F(DrawingOnDeviceTest, ADestroyedBoardStopsListening) {
    // Other listeners may be registered already, so the counts are compared with this one and not
    // with zero.
    const size_t before = EventDispacher<std::string>::ListenerCount(EventName::On_Draw_Received_Result);
    Open();
    EXPECT_EQ(EventDispacher<std::string>::ListenerCount(EventName::On_Draw_Received_Result), before + 1);
    engine::Destroy(&board->gameObject());
    Frame();
    EXPECT_EQ(EventDispacher<std::string>::ListenerCount(EventName::On_Draw_Received_Result), before);
}

TEST(DoodleClassifierBridgeTest, TheAppAssetsAreFilesOfTheDataFolder) {
    const auto folder = engine::Resources::DataRoot() / "recognizer";
    EXPECT_EQ(DoodleClassifierBridge::AssetFile(DoodleClassifierBridge::kModelAsset),
              folder / "doodle_model.bin");
    EXPECT_EQ(DoodleClassifierBridge::AssetFile(DoodleClassifierBridge::kClassesAsset),
              folder / "classes.txt");
    EXPECT_TRUE(DoodleClassifierBridge::AssetFile("file:///android_asset/other.txt").empty());
}

TEST_F(DrawingOnDeviceTest, TheShippedModelAnswersADrawnCircle) {
    engine::Resources::SetDataRoot({});
    OpenScene(GameState::OnlineMode, true);
    connector = engine::GameObject::Create("AndroidTensorFlowJavaConnector")
                    ->AddComponent<AndroidTensorFlowJavaConnector>();
    // The model file may be absent from the data folder; that skips the test instead of failing
    // it.
    if (!connector->classifier().IsLoaded()) GTEST_SKIP() << "no recognizer model in the data folder";
    BuildBoard();
    Frame();
    Answered();
    Down(300, 500);
    // Ten degrees a step around the centre (340, 500) with radius 200, so the 36th step closes the
    // circle at (540, 500).
    for (int i = 1; i <= 36; ++i) {
        const double a = i * 3.14159265 / 18;
        Move(float(540 + 200 * std::cos(a) - 200), float(500 + 200 * std::sin(a)));
    }
    Up(340, 500);
    Frame(31);
    Answered();
    // Ten results and the empty entry at the end.
    ASSERT_EQ(board->arrListResult.size(), 11u);
    EXPECT_FALSE(board->arrListResult[0].empty());
}

}  // namespace
