/*
 * Runs each tween shortcut on a freshly made object and reads the property back at half time and
 * at the end. A case pairs a function that starts the tween with one that reads the value, so a
 * single test body serves graphics, groups, sliders and transforms alike. A separate test checks
 * that killing by component spares the other tweens of the same object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "tween_test_support.h"

using namespace engine;

namespace {

// Stands in for a filled image: anything with a float fillAmount can be tweened.
struct FilledBar : Component {
    float fillAmount = 0;
};

// One object carrying every component the cases need. The initialisers run in declaration order,
// so object has to stay first; the struct holds plain pointers and frees nothing.
struct Targets {
    GameObject* object = GameObject::Create("Target");
    Graphic* graphic = object->AddComponent<Graphic>();
    CanvasGroup* group = object->AddComponent<CanvasGroup>();
    Slider* slider = object->AddComponent<Slider>();
    FilledBar* bar = object->AddComponent<FilledBar>();
    Transform& t = object->transform();
};

struct ShortcutCase {
    const char* name;
    // Takes the targets as an argument because the case list is built when tests are registered,
    // before any fixture or world exists.
    std::function<TweenPtr(Targets&)> start;  // a 0.5 s tween
    std::function<float(Targets&)> read;
    // With a linear ease atHalf is the mean of the start and end values: the group fades from 1 to
    // 0.2 and passes 0.6, and the uniform scale goes from 1 to 3 and passes 2.
    float atHalf, atEnd;
};

// Uses WithParamInterface because TestWithParam would bring in a second ::testing::Test base
// beside the one from TweenTest.
class TweenShortcut : public TweenTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(TweenShortcut, MovesItsPropertyLinearly) {
    Targets targets;
    // The ease is replaced before the first tick, since the default OutQuad would stand at three
    // quarters at half time.
    GetParam().start(targets)->SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(GetParam().read(targets), GetParam().atHalf, 1e-3);
    Frames(15);
    // The end is held to a tighter tolerance than the middle, as the last frame should land on the
    // target value and not merely near it.
    EXPECT_NEAR(GetParam().read(targets), GetParam().atEnd, 1e-5);
    // Asked of the object, although many cases start the tween on a component or the transform; a
    // tween that outlived its end would show here.
    EXPECT_FALSE(Tweens::IsTweening(*targets.object));
}

INSTANTIATE_TEST_SUITE_P(
    TweenAll, TweenShortcut,
    ::testing::Values(
        ShortcutCase{"FadeGraphic", [](Targets& x) { return Tweens::DOFade(*x.graphic, 0, 0.5f); },
                     [](Targets& x) { return x.graphic->color.a; }, 0.5f, 0},
        ShortcutCase{"FadeGroup", [](Targets& x) { return Tweens::DOFade(*x.group, 0.2f, 0.5f); },
                     [](Targets& x) { return x.group->alpha; }, 0.6f, 0.2f},
        ShortcutCase{"Color", [](Targets& x) { return Tweens::DOColor(*x.graphic, Color{0, 0, 0, 1}, 0.5f); },
                     [](Targets& x) { return x.graphic->color.r; }, 0.5f, 0},
        ShortcutCase{"FillAmount", [](Targets& x) { return Tweens::DOFillAmount(*x.bar, 1, 0.5f); },
                     [](Targets& x) { return x.bar->fillAmount; }, 0.5f, 1},
        ShortcutCase{"SliderValue", [](Targets& x) { return Tweens::DOValue(*x.slider, 1, 0.5f); },
                     [](Targets& x) { return x.slider->value(); }, 0.5f, 1},
        ShortcutCase{"Move", [](Targets& x) { return Tweens::DOMove(x.t, {100, 50, 0}, 0.5f); },
                     [](Targets& x) { return x.t.position().y; }, 25, 50},
        ShortcutCase{"MoveY", [](Targets& x) { return Tweens::DOMoveY(x.t, 40, 0.5f); },
                     [](Targets& x) { return x.t.position().y; }, 20, 40},
        ShortcutCase{"LocalMoveX", [](Targets& x) { return Tweens::DOLocalMoveX(x.t, -10, 0.5f); },
                     [](Targets& x) { return x.t.localPosition().x; }, -5, -10},
        ShortcutCase{"AnchorPos", [](Targets& x) { return Tweens::DOAnchorPos(x.t, {200, 0}, 0.5f); },
                     [](Targets& x) { return x.t.anchoredPosition().x; }, 100, 200},
        ShortcutCase{"AnchorPosY", [](Targets& x) { return Tweens::DOAnchorPosY(x.t, -300, 0.5f); },
                     [](Targets& x) { return x.t.anchoredPosition().y; }, -150, -300},
        ShortcutCase{"SizeDelta", [](Targets& x) { return Tweens::DOSizeDelta(x.t, {300, 100}, 0.5f); },
                     [](Targets& x) { return x.t.sizeDelta().x; }, 200, 300},
        ShortcutCase{"ScaleUniform", [](Targets& x) { return Tweens::DOScale(x.t, 3.f, 0.5f); },
                     [](Targets& x) { return x.t.localScale().z; }, 2, 3},
        ShortcutCase{"ScaleY", [](Targets& x) { return Tweens::DOScaleY(x.t, 0, 0.5f); },
                     [](Targets& x) { return x.t.localScale().y; }, 0.5f, 0},
        ShortcutCase{"Rotate", [](Targets& x) { return Tweens::DORotate(x.t, 90, 0.5f); },
                     [](Targets& x) { return x.t.rotation(); }, 45, 90},
        ShortcutCase{"LocalRotate", [](Targets& x) { return Tweens::DOLocalRotate(x.t, -30, 0.5f); },
                     [](Targets& x) { return x.t.localRotation(); }, -15, -30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillByComponentLeavesTheObjectsOtherTweens) {
    Targets x;
    Tweens::DOFade(*x.graphic, 0, 1);
    Tweens::DOMoveX(x.t, 100, 1);
    Frames(10);
    // Kill returns the number of tweens it stopped. The move belongs to the transform of the same
    // object, so it is not counted and goes on.
    EXPECT_EQ(Tweens::Kill(*x.graphic), 1);
    EXPECT_TRUE(Tweens::IsTweening(x.t));
    EXPECT_FALSE(Tweens::IsTweening(*x.graphic));
}

}  // namespace
