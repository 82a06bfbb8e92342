/*
 * Checks how a Slider turns set values and pointer positions into a value, a report and a picture.
 * The fixture gives it a fill and a handle and collects each onValueChanged argument in `changes`.
 * Tests set the value or move the scripted pointer, then read back the value and the anchors that
 * the slider wrote into its two children.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

// A slider 800 pixels wide across the middle of the screen (x 140 to 940).
class UiSlider : public UiTest {
protected:
    UiSlider() {
        GameObject* go = MakeGraphic(canvas->transform(), "Slider", {540, 960}, {800, 40});
        fill = GameObject::Create("Fill", &go->transform());
        handle = GameObject::Create("Handle", &go->transform());
        fill->transform().SetAnchors({0, 0}, {1, 1});
        // With no size of its own, the fill is exactly as large as its anchors span, so moving one
        // anchor resizes it.
        fill->transform().SetSizeDelta({0, 0});
        handle->transform().SetSizeDelta({40, 0});
        slider = go->AddComponent<Slider>();
        slider->fillRect = Ref<GameObject>(fill);
        slider->handleRect = Ref<GameObject>(handle);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    GameObject* fill = nullptr;
    GameObject* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(UiSlider, ValueIsClampedRoundedAndReportedOnChange) {
    slider->SetRange(0, 10);
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->SetValueWithoutNotify(2);
    // 12 is clamped to 10 and reported, the repeated 10 is silent, 3.6 rounds to 4 and is
    // reported, and the 2 is set without notice.
    EXPECT_EQ(changes, (std::vector<float>{10, 4}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(UiSlider, FillAndHandleFollowTheValue) {
    slider->SetValue(0.3f);
    EXPECT_EQ(fill->transform().anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(fill->transform().anchorMax(), (Vec2{0.3f, 1}));
    EXPECT_EQ(handle->transform().anchorMin().x, 0.3f);
    EXPECT_EQ(handle->transform().anchorMax().x, 0.3f);
    // The fill covers the left 30 % of the slider on screen.
    Rect onScreen = Canvas::ScreenRect(fill->transform());
    EXPECT_NEAR(onScreen.x, 140, 1e-3);
    EXPECT_NEAR(onScreen.width, 240, 1e-3);
}

TEST_F(UiSlider, PressAndDragSetTheValueUnderThePointer) {
    Down({340, 960});
    // The pointer is 200 pixels into the 800 wide slider: (340 - 140) / 800 = 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    for (float x : {500.f, 740.f}) MoveTo({x, 965});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    MoveTo({1000, 1200});  // past the end, off the slider: still dragging it
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Up({1000, 1200});
    // The left end would mean 0; after the release the pointer no longer moves the value.
    MoveTo({140, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    nlohmann::json state;
    slider->WriteState(state);
    EXPECT_EQ(state["value"], 1.0);
}

TEST_F(UiSlider, ReversedDirectionAndNotInteractable) {
    slider->SetDirection(Slider::Direction::RightToLeft);
    Down({340, 960});
    Up({340, 960});
    // Measured from the right, the same press at 0.25 gives 1 - 0.25 = 0.75, and the fill starts
    // at anchor 0.25.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    EXPECT_EQ(fill->transform().anchorMin().x, 0.25f);
    slider->interactable = false;
    // This press would give 1 - 700 / 800 = 0.125 if the slider still took input.
    Down({840, 960});
    Up({840, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
}

}  // namespace
