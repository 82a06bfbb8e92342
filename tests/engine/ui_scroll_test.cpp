/*
 * Drives a ScrollRect with scripted pointer input and direct setter calls, then checks where its
 * content lands. The fixture builds a horizontal pager and stores the x of each onValueChanged
 * call in `reported`; the last test builds its own vertical list on plain UiTest. Each pointer
 * call queues one event and ticks one frame, so the speed of a drag depends on its step count.
 * Expected positions follow from the hidden length, content size less view size: 3000 - 1000 =
 * 2000 pixels for the pager.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

// A horizontal pager: a 1000 x 400 view in the middle of the screen (x 40 to 1040) over
// content 3000 wide whose left edge starts at the view's left edge.
class UiScroll : public UiTest {
protected:
    UiScroll() {
        GameObject* view = MakeGraphic(canvas->transform(), "Scroll", {540, 960}, {1000, 400});
        content = GameObject::Create("Content", &view->transform());
        Transform& c = content->transform();
        // Anchors and pivot all sit at the left middle, so anchoredPosition.x is the distance
        // between the two left edges: 0 at the start, -2000 when the right edges meet.
        c.SetAnchors({0, 0.5f}, {0, 0.5f});
        c.SetPivot({0, 0.5f});
        c.SetSizeDelta({3000, 400});
        c.SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = Ref<GameObject>(content);
        scroll->vertical = false;
        scroll->onValueChanged.AddListener([this](Vec2 p) { reported.push_back(p.x); });
        Frames(1);
    }
    float Position() const { return scroll->horizontalNormalizedPosition(); }

    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    std::vector<float> reported;
};

TEST_F(UiScroll, NormalizedPositionMapsTheContentRange) {
    EXPECT_FLOAT_EQ(Position(), 0);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->transform().anchoredPosition().x, -1000);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->transform().anchoredPosition().x, -2000);
    // Two sets before this one frame give a single report holding the last position: changes are
    // reported per frame, not per call.
    Frames(1);
    EXPECT_EQ(reported, std::vector<float>{1});
    nlohmann::json state;
    scroll->WriteState(state);
    EXPECT_FLOAT_EQ(state["horizontalNormalizedPosition"].get<float>(), 1);
}

TEST_F(UiScroll, DragMovesTheContentWithThePointer) {
    Drag({800, 960}, {300, 960}, 10);
    // The drag starts at the first move beyond the threshold (750), so the content moved 450.
    EXPECT_NEAR(content->transform().anchoredPosition().x, -450, 1e-3);
    // 450 of the 2000 hidden pixels is 0.225.
    EXPECT_NEAR(Position(), 0.225f, 1e-5);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(reported.empty());
    scroll->StopMovement();
    Up({300, 960});
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(UiScroll, ReleasedContentGlidesOnAndSlowsToAStop) {
    Drag({800, 960}, {300, 960}, 10);
    Up({300, 960});
    // The drag moved 50 pixels a frame, which is 3000 a second at 60 frames, and leftwards, hence
    // the negative sign.
    EXPECT_LT(scroll->velocity().x, -1000);
    float justReleased = Position();
    Frames(30);
    float later = Position();
    EXPECT_GT(later, justReleased + 0.1f);
    // Ten seconds, enough for the speed to become exactly 0 and not merely small.
    Frames(600);
    EXPECT_EQ(scroll->velocity().x, 0);
    float stopped = Position();
    // Stopping short of 1 shows that slowing down ended the glide, not the far edge.
    EXPECT_LT(stopped, 1);
    Frames(10);
    EXPECT_FLOAT_EQ(Position(), stopped);
    EXPECT_FLOAT_EQ(reported.back(), stopped);
}

TEST_F(UiScroll, ElasticEdgeGivesWayAndSpringsBack) {
    Drag({300, 960}, {900, 960}, 12);  // pulls the content right, past its left edge
    float pulled = content->transform().anchoredPosition().x;
    // The pointer travels 600 pixels but the content must follow by less than half of that.
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 300);
    Up({900, 960});
    Frames(60);
    EXPECT_NEAR(content->transform().anchoredPosition().x, 0, 1);
    EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(UiScroll, ClampedEdgeHolds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({300, 960}, {900, 960}, 12);
    // The same pull as in the elastic test, yet the content does not leave its edge at all.
    EXPECT_FLOAT_EQ(content->transform().anchoredPosition().x, 0);
    Up({900, 960});
    Frames(30);
    EXPECT_FLOAT_EQ(Position(), 0);
}

TEST_F(UiScroll, DraggingFromAButtonScrollsInsteadOfClicking) {
    GameObject* card = MakeGraphic(content->transform(), "Card", {540, 960}, {300, 300});
    // MakeGraphic anchors to the parent's centre, which for this content lies at x 1540. Anchoring
    // to the content's left edge at x 40 instead makes the offset simple: 40 + 500 = 540.
    card->transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    card->transform().SetAnchoredPosition({500, 0});  // centred at screen x 540
    int clicks = 0;
    card->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Down({540, 960});
    Up({540, 960});
    EXPECT_EQ(clicks, 1);
    Drag({540, 960}, {340, 960}, 4);
    Up({340, 960});
    EXPECT_EQ(clicks, 1);
    // 0.05 is 100 pixels, half of the pointer's 200, which leaves room for the part lost before
    // the drag starts.
    EXPECT_GT(Position(), 0.05f);
}

// A vertical list hanging from the top of its view: 1 is the top, 0 the bottom.
TEST_F(UiTest, VerticalListStartsAtTheTop) {
    GameObject* view = MakeGraphic(canvas->transform(), "List", {540, 960}, {600, 500});
    GameObject* content = GameObject::Create("Content", &view->transform());
    // Pinned by its top edge, the list has y 0 at the top; 1500 - 500 = 1000 pixels are hidden
    // below.
    content->transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    content->transform().SetPivot({0.5f, 1});
    content->transform().SetSizeDelta({600, 1500});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<GameObject>(content);
    scroll->horizontal = false;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    Drag({540, 800}, {540, 1300}, 10);  // drag up: the list moves up, showing lower items
    Up({540, 1300});
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-3);
}

}  // namespace
