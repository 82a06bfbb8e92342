/*
 * Checks which UI objects a point on the screen hits, and how a button turns presses into clicks,
 * scale and tint. The raycast tests lay out overlapping graphics and compare the hits by name,
 * front to back. The button tests share a fixture with a counting listener and send pointer events
 * through Down, MoveTo and Up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sstream>

#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

std::vector<std::string> NamesAt(Vec2 point) {
    std::vector<std::string> names;
    // Keeps the order of the raycast, so a comparison checks stacking as well as membership.
    for (const RaycastResult& hit : EventSystem::RaycastAll(point)) names.push_back(hit.gameObject->name());
    return names;
}

TEST_F(UiTest, AMaskedPartTakesNoPress) {
    GameObject* view = MakeGraphic(canvas->transform(), "View", {540, 960}, {400, 200});
    view->AddComponent<RectMask2D>();
    MakeGraphic(view->transform(), "Row", {540, 1100}, {400, 200});  // half out of the view
    // The view spans y from 860 to 1060 and the row from 1000 to 1200. The first point lies in
    // both, the second in the part of the row that the mask cuts away.
    EXPECT_EQ(EventSystem::current()->RaycastTop({540, 1000})->name(), "Row");
    EXPECT_EQ(EventSystem::current()->RaycastTop({540, 1150}), nullptr);
}

TEST_F(UiTest, RaycastListsTopMostFirst) {
    Canvas* popup = MakeCanvas("Popup", 5);  // made first, drawn last: higher sorting order
    MakeGraphic(canvas->transform(), "Panel", {540, 960}, {1080, 1920});
    MakeGraphic(canvas->transform(), "Lower", {500, 900}, {300, 300});
    MakeGraphic(canvas->transform(), "Upper", {600, 900}, {300, 300});
    MakeGraphic(popup->transform(), "Dialog", {540, 300}, {400, 200});
    // Within one canvas, later siblings lie on top. Lower spans x from 350 to 650 and Upper from
    // 450 to 750, so 550 hits both and 400 misses Upper.
    EXPECT_EQ(NamesAt({550, 900}), (std::vector<std::string>{"Upper", "Lower", "Panel"}));
    EXPECT_EQ(NamesAt({400, 900}), (std::vector<std::string>{"Lower", "Panel"}));
    EXPECT_EQ(NamesAt({540, 300}), (std::vector<std::string>{"Dialog", "Panel"}));
    EXPECT_TRUE(NamesAt({-5, 300}).empty());
    for (const RaycastResult& hit : EventSystem::RaycastAll({550, 900})) EXPECT_EQ(hit.gameObject->layer(), "UI");
}

struct HiddenCase {
    const char* name;
    // Receives the target, and the group cases reach the CanvasGroup through its parent. Each
    // function changes a single thing, so a failure names the condition that was missed.
    std::function<void(GameObject& target)> hide;
};

class UiHiddenTarget : public UiTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(UiHiddenTarget, IsNotHitAndTheObjectBehindIs) {
    MakeGraphic(canvas->transform(), "Behind", {540, 960}, {1080, 1920});
    GameObject* holder = MakeRect(canvas->transform(), "Holder", {540, 960}, {1080, 1920});
    holder->AddComponent<CanvasGroup>();
    GameObject* target = MakeGraphic(holder->transform(), "Target", {540, 960}, {200, 200});
    // Proves the target can be hit to begin with; without this a badly placed target would pass
    // every case.
    EXPECT_EQ(EventSystem::RaycastTop({540, 960}), target);
    GetParam().hide(*target);
    // Comparing the whole list also shows that the object behind still takes the press and that
    // the holder itself does not.
    EXPECT_EQ(NamesAt({540, 960}), std::vector<std::string>{"Behind"});
}

INSTANTIATE_TEST_SUITE_P(
    UiCases, UiHiddenTarget,
    ::testing::Values(
        HiddenCase{"RaycastTargetOff", [](GameObject& t) { t.GetComponent<Graphic>()->raycastTarget = false; }},
        HiddenCase{"GroupBlocksNothing",
                   [](GameObject& t) { t.transform().parent()->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
        HiddenCase{"GroupNotInteractable",
                   [](GameObject& t) { t.transform().parent()->gameObject().GetComponent<CanvasGroup>()->interactable = false; }},
        HiddenCase{"Inactive", [](GameObject& t) { t.SetActive(false); }},
        HiddenCase{"ParentInactive", [](GameObject& t) { t.transform().parent()->gameObject().SetActive(false); }},
        HiddenCase{"GraphicDisabled", [](GameObject& t) { t.GetComponent<Graphic>()->SetEnabled(false); }},
        HiddenCase{"ScaledToNothing", [](GameObject& t) { t.transform().SetLocalScale({1, 0, 1}); }}),
    [](const auto& info) { return std::string(info.param.name); });

class UiButton : public UiTest {
protected:
    UiButton() {
        // The board spans y from 0 to 1200 and ignores raycasts, so points there count as free of
        // UI.
        MakeGraphic(canvas->transform(), "Board", {540, 600}, {1080, 1200})->GetComponent<Graphic>()->raycastTarget = false;
        GameObject* go = MakeGraphic(canvas->transform(), "Play", {540, 1500}, {400, 160});
        button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // Sits in front as a child of the button, so a press in the middle lands on the label
        // first and has to be passed up to the button.
        MakeGraphic(go->transform(), "Label", {540, 1500}, {300, 80});  // drawn over the button
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiButton, PressAndReleaseOnTheButtonClicksOnce) {
    Down({540, 1500});
    EXPECT_EQ(clicks, 0);
    // Released at a slightly different point, which still counts because it is on the same button.
    Up({560, 1510});
    EXPECT_EQ(clicks, 1);
    Frames(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, HeadlessClickCommandPressesTheButton) {
    HeadlessDriver driver(world, {});
    // The button is addressed by its path from the canvas down. The driver works on the fixture's
    // own world, so its click reaches the same counter.
    std::istringstream script(R"({"click": "Canvas/Play"})");
    std::ostringstream out, err;
    EXPECT_EQ(driver.Run(script, out, err), 0) << err.str();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ReleaseElsewhereDoesNotClick) {
    Down({540, 1500});
    // Sliding off before the release cancels the click; the second half tries the opposite way
    // round.
    MoveTo({540, 1000});
    Up({540, 1000});
    EXPECT_EQ(clicks, 0);
    Down({540, 1000});  // pressed off the button, released on it
    Up({540, 1500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButton, NotInteractableOrRemovedListenerDoesNotClick) {
    button->SetInteractable(false);
    Down({540, 1500});
    Up({540, 1500});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // Removes the fixture's counting listener too, so the button is live again but has nobody to
    // tell.
    button->onClick.RemoveAllListeners();
    Down({540, 1500});
    Up({540, 1500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButton, PointerOverUiOnlyOverRaycastTargets) {
    EXPECT_TRUE(EventSystem::IsPointerOverUI({540, 1500}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({540, 600}));  // the drawing board lets presses through
    Down({540, 600});
    // Without an argument the question is about the current pointer, which the press above has put
    // over the board.
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    Up({540, 600});
}

TEST_F(UiButton, PressShrinksTheButtonAndReleaseRestoresIt) {
    // A scale other than 1 shows that the press multiplies the button's own scale: 1.2 * 0.9 =
    // 1.08, and letting go returns to 1.2, not to 1.
    button->transform().SetLocalScale({1.2f, 1.2f, 1});
    Down({540, 1500});
    EXPECT_EQ(button->state(), Button::State::Pressed);
    Frames(6);
    EXPECT_NEAR(button->transform().localScale().x, 1.08f, 1e-4);
    MoveTo({540, 1000});  // slid off while held
    Frames(6);
    EXPECT_NEAR(button->transform().localScale().x, 1.2f, 1e-4);
    EXPECT_EQ(button->state(), Button::State::Normal);
    // Still held, so coming back presses the button again without a new Down.
    MoveTo({540, 1500});
    Frames(6);
    EXPECT_NEAR(button->transform().localScale().x, 1.08f, 1e-4);
    Up({540, 1500});
    Frames(6);
    EXPECT_NEAR(button->transform().localScale().x, 1.2f, 1e-4);
    nlohmann::json state;
    button->WriteState(state);
    EXPECT_EQ(state["interactable"], true);
    // The one listener is the counter added by the fixture.
    EXPECT_EQ(state["listeners"], 1);
}

TEST_F(UiButton, ColourTintFollowsTheState) {
    button->transition = Button::Transition::ColorTint;
    // With no duration the tint is set at once, so the colours can be read without waiting for a
    // fade.
    button->feedbackDuration = 0;
    Graphic* g = button->GetComponent<Graphic>();
    // The green of 0.5 shows that each state's tint multiplies the graphic's own colour, and that
    // leaving the button restores that colour and not plain white.
    g->color = Color{1, 0.5f, 1, 1};
    Down({540, 1500});
    EXPECT_NEAR(g->color.g, 0.5f * 0.78f, 1e-4);
    Up({540, 1500});
    EXPECT_NEAR(g->color.g, 0.5f * 0.96f, 1e-4);  // still hovered
    MoveTo({540, 100});
    EXPECT_NEAR(g->color.g, 0.5f, 1e-4);
    button->SetInteractable(false);
    // Turning the button off halves the opacity, read here with the pointer already moved away.
    EXPECT_NEAR(g->color.a, 0.5f, 1e-4);
}

TEST_F(UiButton, ListenerMayDestroyTheButton) {
    // Runs after the counter, in the middle of the click, so the button must outlast its own
    // listeners' calls. The later raycast finds nothing because the label goes with its parent.
    button->onClick.AddListener([this] { world.MarkDestroy(&button->gameObject()); });
    Down({540, 1500});
    Up({540, 1500});
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::RaycastTop({540, 1500}), nullptr);
}

}  // namespace
