/*
 * Tests the drawing board from pointer input to the request sent to the recognition service. A
 * press opens a stroke, moves add samples to the ink and points to the drawn line, and once a
 * stroke is long enough the ink is sent. The ink holds whole screen pixels with a time counter,
 * the line holds world positions, and their lengths differ because the press point stays in the
 * ink but leaves the line. The last tests cover touch queries, the clip for each pen and the
 * limits of the drawing area.
 */
#include <gtest/gtest.h>

#include "drawing_test_board.h"
#include "drawing_test_service.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/drawing/InputWrapper.h"
#include "game/drawing/PenDrawingSound.h"

using engine::Vec2;

namespace {

// The board on the web path in Chapter mode, its warm-up request answered by a scripted service.
class LineCreatorWebTest : public DrawingBoardTest {
protected:
    // The address has to be set before the board is built, because the board sends its warm-up
    // request to it. The answer is delivered here, so a test starts with nothing outstanding and
    // with Posted() at 1.
    void SetUp() override {
        RecognizerSettings::SetUrl(service.Url());
        OpenScene(GameState::ChapterMode, false);
        BuildBoard();
        Frame();
        ScriptedRecognitionService::DeliverPendingAnswers();
    }

    // Needs at least one stroke. Ask again after a press, since that appends another.
    const InkStroke& LastStroke() const { return board->ink->back(); }
    size_t StrokeObjects() const { return board->Lines->transform().children().size(); }
    size_t Posted() const { return service.received().size(); }

    // A button on the layer "UI" centred on a screen point.
    void AddButton(Vec2 centre) {
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject* button = engine::GameObject::Create("Button", &canvas->transform());
        button->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        button->transform().SetSizeDelta({200, 100});
        // The anchors sit in the middle of the canvas, so half the screen is taken off: a centre
        // of {540, 480} becomes {0, -480}.
        button->transform().SetAnchoredPosition(centre - Vec2{540, 960});
        button->AddComponent<engine::Graphic>();
        button->SetLayer("UI");
    }

    ScriptedRecognitionService service;
};

TEST_F(LineCreatorWebTest, SamplesAreScreenPixelsWithYGrowingDownFromTheMiddle) {
    Down(540, 480);
    Move(550.7f, 470.2f);
    Move(560, 461.9f);
    ASSERT_EQ(board->ink->size(), 1u);
    // Fractions are cut, not rounded, and y is measured down from 960: 960 - 470.2 = 489.8 is kept
    // as 489, and 550.7 as 550.
    EXPECT_EQ(LastStroke()[InkX], (std::vector<int32_t>{540, 550, 560}));
    EXPECT_EQ(LastStroke()[InkY], (std::vector<int32_t>{480, 489, 498}));
    EXPECT_EQ(LastStroke()[InkTime], (std::vector<int32_t>{0, 16, 32}));
    EXPECT_EQ(board->datas.requests[0].writing_guide.width, 1080);
    EXPECT_EQ(board->datas.requests[0].writing_guide.height, 960);
}

TEST_F(LineCreatorWebTest, TheCounterRunsSixteenPerFrameFromTheFirstPressAlsoBetweenStrokes) {
    Frame(5);  // idle frames before the first press do not count
    Down(100, 100);
    Move(110, 100);
    Up(110, 100);
    Frame(10);
    Down(300, 300);
    ASSERT_EQ(board->ink->size(), 2u);
    EXPECT_EQ(board->ink->at(0)[InkTime], (std::vector<int32_t>{0, 16}));
    // Press, move and release take a frame each, and ten idle frames make 13, so the second press
    // is stamped 208.
    EXPECT_EQ(LastStroke()[InkTime], (std::vector<int32_t>{16 * 13}));
    EXPECT_EQ(board->indexLine, 2);
}

TEST_F(LineCreatorWebTest, PressesOverTheUiOrOutsideTheAreaStartNothing) {
    AddButton({540, 480});
    const struct {
        const char* where;
        Vec2 at;
    } cases[] = {{"on a button", {540, 480}},
                 {"above the top marker", {540, 940}},
                 {"below the bottom", {540, 20}},
                 {"left of the area", {20, 400}},
                 {"right of the area", {1060, 400}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Down(c.at.x, c.at.y);
        // A refused press must not turn into a stroke when the held pointer moves on.
        Move(c.at.x + 5, c.at.y + 5);
        Move(c.at.x + 10, c.at.y + 10);
        Up(c.at.x + 10, c.at.y + 10);
        EXPECT_EQ(StrokeObjects(), 0u);
        EXPECT_TRUE(board->ink->empty());
        EXPECT_FALSE(board->startDraw);
        EXPECT_FALSE(board->onKey);
        EXPECT_TRUE(sounds->played.empty());
        EXPECT_EQ(Posted(), 1u);  // the warm-up only
    }
}

TEST_F(LineCreatorWebTest, AShortStrokeSendsNothingAndTheNextLongerOneSendsBoth) {
    // Three moves leave three points in the line, too few to send. The four of the next stroke are
    // enough, and that request carries the ink of both strokes.
    Stroke(100, 100, 3);
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_EQ(board->currentLine->GetComponent<engine::LineRenderer>()->positionCount(), 3);
    EXPECT_EQ(Posted(), 1u);
    EXPECT_EQ(StrokeObjects(), 1u);

    Stroke(100, 300, 4);
    ScriptedRecognitionService::DeliverPendingAnswers();
    ASSERT_EQ(Posted(), 2u);
    const auto sent = service.received().back();
    EXPECT_EQ(sent.body, board->json);
    EXPECT_EQ(nlohmann::json::parse(sent.body)["requests"][0]["ink"].size(), 2u);
    EXPECT_EQ(sent.contentType, "application/json");
    EXPECT_EQ(sent.target, "/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8");
    EXPECT_FALSE(board->activeLine);
}

TEST_F(LineCreatorWebTest, ThePressPointIsDrawnUntilTheFirstMoveThenTheMovedPointsOnly) {
    Down(100, 100);
    const auto* renderer = board->currentLine->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(renderer->positionCount(), 1);
    // 100 pixels are one world unit, measured from the middle of the screen: (100 - 540) / 100 =
    // -4.4 and (100 - 960) / 100 = -8.6.
    EXPECT_NEAR(renderer->GetPosition(0).x, -4.4f, 1e-4);
    EXPECT_NEAR(renderer->GetPosition(0).y, -8.6f, 1e-4);
    Move(110, 100);
    Move(120, 100);
    // Two points after a press and two moves, because the first move takes the place of the press
    // point.
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_NEAR(renderer->GetPosition(0).x, -4.3f, 1e-4);
    EXPECT_NEAR(renderer->GetPosition(1).x, -4.2f, 1e-4);
    EXPECT_EQ(board->activeLine->points->size(), 2u);
    EXPECT_EQ(LastStroke()[InkX].size(), 3u);  // the press point stays in the ink
}

TEST_F(LineCreatorWebTest, APressAtThePreviousSampleRecordsNoSampleAndPlaysNoSound) {
    // Ends at 120, 100, exactly where the next press lands. The repeated pixel adds neither a
    // sample nor a sound, so the new stroke is empty until the pointer moves.
    Stroke(100, 100, 2);
    const size_t played = sounds->played.size();
    Down(120, 100);
    EXPECT_TRUE(LastStroke()[InkX].empty());
    EXPECT_EQ(sounds->played.size(), played);
    EXPECT_TRUE(board->m_isButtonDown);
    Move(130, 100);
    EXPECT_EQ(LastStroke()[InkX], (std::vector<int32_t>{130}));
    EXPECT_EQ(sounds->played.size(), played + 1);
}

TEST_F(LineCreatorWebTest, HeldOutsideTheAreaRecordsNothingAndTheStrokeResumesOnReturn) {
    Down(100, 100);
    Move(100, 950);
    Move(100, 960);
    Move(120, 100);
    // Both samples are 960 - 100 = 860, one from the press and one from the return; the two moves
    // outside left none.
    EXPECT_EQ(LastStroke()[InkY], (std::vector<int32_t>{860, 860}));
}

TEST_F(LineCreatorWebTest, WhileRecognizedEveryPressMoveAndReleaseIsIgnored) {
    Down(100, 100);
    Move(110, 100);
    // Set in the middle of a stroke. The three moves that follow would bring the line to four
    // points, enough to send, so Posted() staying at 1 shows that they were ignored.
    // m_isButtonDown stays true because the release is ignored as well.
    board->isDoneCheck = true;
    Move(120, 100);
    Move(130, 100);
    Move(140, 100);
    Up(140, 100);
    Stroke(300, 300, 5);
    EXPECT_EQ(board->ink->size(), 1u);
    EXPECT_EQ(LastStroke()[InkX].size(), 2u);
    EXPECT_TRUE(board->m_isButtonDown);
    EXPECT_EQ(StrokeObjects(), 1u);
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_EQ(Posted(), 1u);
}

TEST_F(LineCreatorWebTest, ClearingEmptiesTheBoardAndAClearBoardStaysAsItIs) {
    Stroke(100, 100, 5);
    Stroke(100, 300, 5);
    board->result = "I see a cat";
    board->DestroyChild();
    Frame();
    EXPECT_EQ(StrokeObjects(), 0u);
    EXPECT_TRUE(board->ink->empty());
    // The request and the board must share one ink object, or strokes drawn after clearing would
    // be missing from what is sent.
    EXPECT_EQ(board->datas.requests[0].ink, board->ink);
    EXPECT_EQ(board->time, 0);
    EXPECT_FALSE(board->startDraw);
    EXPECT_EQ(board->indexLine, 0);
    EXPECT_EQ(board->json, "");
    EXPECT_EQ(board->result, "");

    // A marker text: clearing again with nothing drawn must leave both this result and the ink
    // object alone.
    board->result = "? ? ?";
    const auto inkBefore = board->ink;
    board->DestroyChild();
    EXPECT_EQ(board->result, "? ? ?");
    EXPECT_EQ(board->ink, inkBefore);

    // Idle frames after clearing do not count, just as before the very first press, so the new
    // stroke starts at 0.
    Frame(3);
    Down(100, 100);
    EXPECT_EQ(LastStroke()[InkTime], (std::vector<int32_t>{0}));
}

TEST_F(LineCreatorWebTest, TheFirstBoardStaysTheInstance) {
    LineCreator* first = board;
    DrawingBoard::Build();
    Frame();
    EXPECT_EQ(LineCreator::instance(), first);
}

TEST_F(LineCreatorWebTest, ThePensDrawingSoundPlaysWhileDrawingAndStopsOnRelease) {
    Stroke(100, 100, 3);
    // One sound for each sample: the press and three moves make four, and the release stops the
    // clip once.
    EXPECT_EQ(sounds->played, std::vector<std::string>(4, "Pen_ballpoint"));
    EXPECT_EQ(sounds->stopped, std::vector<std::string>{"Pen_ballpoint"});
    // A stroke only hides the first step's pointer; the step is finished by the win.
    EXPECT_GE(tutorial->Count("pointer1"), 1);
    EXPECT_EQ(tutorial->Count("hide1"), 0);
}

TEST_F(LineCreatorWebTest, AStrokeTakesNoPointWhileThePointerIsOverTheUi) {
    AddButton({540, 480});
    Down(300, 480);
    Move(310, 480);
    Move(540, 480);  // inside the area, over the button
    Move(320, 480);
    // The points are 310 and 320: the press point is replaced as usual, and the move over the
    // button is skipped without ending the stroke.
    EXPECT_EQ(board->activeLine->points->size(), 2u);
    EXPECT_EQ(LastStroke()[InkX], (std::vector<int32_t>{300, 310, 320}));
}

TEST_F(LineCreatorWebTest, TheStateDumpNamesTheBoardsFields) {
    Stroke(100, 100, 4);
    nlohmann::json state;
    board->WriteState(state);
    for (const char* field :
         {"ink", "json", "time", "startDraw", "indexLine", "onKey", "m_isButtonDown", "activeLine",
          "m_lineList", "isDoneCheck", "result", "count", "coPost", "CoCountDownReceiveRequest",
          "coProcessDrawing", "dataRes", "isFake", "timeToReceiveRequest", "currentTime"}) {
        EXPECT_TRUE(state.contains(field)) << field;
    }
    EXPECT_EQ(state["ink"][0][0], (std::vector<int32_t>{100, 110, 120, 130, 140}));
    EXPECT_EQ(state["json"], board->json);
}

TEST_F(LineCreatorWebTest, TouchQueriesFollowOneTouchFromBeginToEnd) {
    AddButton({540, 480});
    using engine::Touch;
    using engine::TouchPhase;
    struct Step {
        const char* what;
        std::optional<Touch> queued;
        bool onScreen, down, up, overUI;
    };
    // A step without a queued touch shows what a frame alone does: a held touch stays on the
    // screen, while an ended one is gone a frame later. Cancelling counts as a release, even with
    // no press before it. The argument 0 is a place among the current touches and not the touch
    // id, since ids 1 and 2 both answer to it.
    const Step steps[] = {
        {"no touch", std::nullopt, false, false, false, false},
        {"began on the button", Touch{1, {540, 480}, TouchPhase::Began}, true, true, false, true},
        {"held", std::nullopt, true, false, false, true},
        {"moved off it", Touch{1, {100, 100}, TouchPhase::Moved}, true, false, false, false},
        {"ended", Touch{1, {100, 100}, TouchPhase::Ended}, true, false, true, false},
        {"gone", std::nullopt, false, false, false, false},
        {"cancelled at once", Touch{2, {540, 480}, TouchPhase::Canceled}, true, false, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.queued) engine::Input::QueueTouch(*step.queued);
        Frame();
        EXPECT_EQ(InputWrapper::IsTouchOnScreen(0), step.onScreen);
        EXPECT_EQ(InputWrapper::GetTouchDown(0), step.down);
        EXPECT_EQ(InputWrapper::GetTouchUp(0), step.up);
        EXPECT_EQ(InputWrapper::IsTouchOverUI(0), step.overUI);
        if (step.queued) {
            EXPECT_EQ(InputWrapper::GetTouchPosition(0), step.queued->position);
        }
        EXPECT_FALSE(InputWrapper::GetTouchDown(1));
    }
}

TEST(PenDrawingSoundTest, EachPenHasItsClip) {
    // Pens may share a clip, as 1 and 2 do. Pens 5 and 8 and the number -1 get SFX_DRAWING.
    const std::pair<int, const char*> cases[] = {
        {0, "Pen_ballpoint"},      {1, "Pen_Brush_painter"},  {2, "Pen_Brush_painter"},
        {3, "Pen_Candy_lipstick"}, {6, "Pen_Candy_lipstick"}, {4, "Pen_Marker"},
        {7, "Pen_RollerBall"},     {14, "Pen_Rainbow"},       {5, "SFX_DRAWING"},
        {8, "SFX_DRAWING"},        {-1, "SFX_DRAWING"}};
    for (const auto& [pen, clip] : cases) EXPECT_EQ(PenDrawingSound::ClipFor(pen), clip) << "pen " << pen;
}

TEST(LineCreatorAreaTest, TheAreaIsOpenOnEverySideAndNeedsAllFourMarkers) {
    // Declared first and so destroyed last, after the references to its objects.
    engine::World world;
    std::vector<engine::Ref<engine::GameObject>> markers;
    const Vec2 places[] = {{0, 1}, {0, -1}, {-2, 0}, {2, 0}};
    for (Vec2 p : places) {
        engine::GameObject* marker = engine::GameObject::Create("Marker");
        marker->transform().SetPosition({p.x, p.y, 0});
        markers.emplace_back(marker);
    }
    // The comparison is strict: {1.99, 0.99} is inside, but a point level with a marker, such as
    // {0, 1}, is outside.
    const std::pair<Vec2, bool> cases[] = {{{0, 0}, true},     {{1.99f, 0.99f}, true}, {{0, 1}, false},
                                           {{0, -1}, false},   {{-2, 0}, false},       {{2, 0}, false},
                                           {{0, 1.5f}, false}, {{-3, 0}, false}};
    for (const auto& [point, inside] : cases) {
        EXPECT_EQ(LineCreator::CheckLimitDrawLine(markers, point), inside) << point.x << ", " << point.y;
    }
    // Removes the right marker; with three left, even the middle counts as outside.
    markers.pop_back();
    EXPECT_FALSE(LineCreator::CheckLimitDrawLine(markers, {0, 0}));
}

}  // namespace
