/*
 * Builds the game's screen transitions on a 1080 by 1920 canvas and checks when they call back,
 * where they leave their objects, which ease shapes the move and how repeated calls are treated.
 * Builder methods return the transition together with one object to watch. A test then calls
 * StartFadeScene or EndFadeScene, ticks the virtual clock and reads the scale or opacity of that
 * object. The base fixture supplies the clock and the sound controller whose pool shows whether
 * the switch sound played.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/FadeScene1.h"
#include "game/ui/FadeScene2.h"
#include "game/ui/FadeScene3.h"
#include "game/ui/FadeScene4.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/FadeScene6.h"
#include "game/ui/FadeScreen7.h"
#include "sound_test_world.h"

namespace {

using engine::GameObject;

// A transition built on a canvas, with the objects whose scale (or opacity) it moves.
struct Built {
    // Held through the base class so that one table can run them all; tests that need a field of a
    // certain transition cast it back.
    FadeScene* fade = nullptr;
    GameObject* moved = nullptr;  // the object to watch
};

class FadeSceneTest : public SoundWorldTest {
public:
    // The controller is made before any transition, because the transitions play their switch
    // sound through it.
    FadeSceneTest() : sound(*MakeController()) {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->Layout(1080, 1920);
        Frame();
    }

    GameObject* Panel(const std::string& name) {
        GameObject* panel = GameObject::Create(name, &canvas->transform());
        panel->transform().SetSizeDelta({1080, 1920});
        panel->AddComponent<engine::Image>();
        return panel;
    }

    template <class T>
    Built Halves() {
        GameObject* root = GameObject::Create("Curtain", &canvas->transform());
        auto* fade = root->AddComponent<T>();
        // The halves are children of the canvas, not of the transition's object, so destroying
        // that object leaves them in place until the world goes.
        fade->obj1 = Panel("Top");
        fade->obj2 = Panel("Bottom");
        // Only the second half is watched; the expected scales in the tables are those of obj2.
        return {fade, fade->obj2.get()};
    }

    template <class T>
    Built OwnPanel() {
        GameObject* panel = Panel("Wipe");
        // The pivot lies on the bottom edge, so a change of vertical scale moves the top edge and
        // leaves the bottom one where it is.
        panel->transform().SetPivot({0.5f, 0});
        return {panel->AddComponent<T>(), panel};
    }

    Built Round() {
        auto* fade = GameObject::Create("Round", &canvas->transform())->AddComponent<FadeScene6>();
        fade->obj1 = Panel("Blob");
        return {fade, fade->obj1.get()};
    }

    Built CrossFade() {
        GameObject* root = GameObject::Create("CrossFade", &canvas->transform());
        auto* fade = root->AddComponent<FadeScene2>();
        auto* figure = GameObject::Create("Figure", &root->transform())->AddComponent<engine::SkeletonGraphic>();
        // A single root bone is enough here: only the colour and the scale of the figure are read.
        figure->SetSkeletonData(engine::SkeletonDataLoader::FromText(R"({"bones": [{"name": "root"}]})").data);
        auto* image = Panel("Picture")->GetComponent<engine::Image>();
        auto* text = GameObject::Create("Caption", &root->transform())->AddComponent<engine::Text>();
        // Both sets of lists hold the same objects, so the one watched figure serves whichever set
        // an operation moves.
        fade->listImage1 = fade->listImage2 = {image};
        fade->listText1 = fade->listText2 = {text};
        fade->listSkeleton1 = fade->listSkeleton2 = {figure};
        return {fade, &figure->gameObject()};
    }

    // Calls the operation and returns the seconds until its callback ran (-1: never in 3 s).
    double SecondsToCallback(FadeScene& fade, bool start) {
        // The callback copies the time of the tick being run. One that ran inside the call itself
        // would give 0, and the loop would not tick at all.
        double elapsed = -1;
        double now = 0;
        auto callback = [&] { elapsed = now; };
        // Silencing the pool first means that a switch sound found right after the call was
        // started by this call.
        sound.StopAllSEF();
        start ? fade.StartFadeScene(callback) : fade.EndFadeScene(callback);
        soundAtCall = SwitchSoundPlaying();
        for (int frame = 1; frame <= 180 && elapsed < 0; ++frame) {
            now = frame * kFrame;
            Frame();
        }
        return elapsed;
    }

    bool SwitchSoundPlaying() { return Playing(sound, sound.UI_SCREENSWITCH) > 0; }

    SoundController& sound;
    GameObject* canvas = nullptr;
    bool soundAtCall = false;  // the switch sound played when the last operation was called
};

TEST_F(FadeSceneTest, EachTransitionCallsBackAfterItsTimeWithItsObjectsWhereTheyBelong) {
    struct Case {
        const char* name;
        std::function<Built(FadeSceneTest&)> build;
        double startSeconds, endSeconds;
        float startScaleY, endScaleY;  // of the watched object when each has called back
        bool sound;
    };
    const std::vector<Case> cases{
        {"FadeScene1", &FadeSceneTest::OwnPanel<FadeScene1>, 0.5, 0.5, 0, 1, true},
        {"FadeScene3", &FadeSceneTest::Halves<FadeScene3>, 0.75, 0.75, 1.5f, 0, true},
        {"FadeScene4", &FadeSceneTest::Halves<FadeScene4>, 0.75, 0.75, 1, 0, true},
        {"FadeScene5", &FadeSceneTest::Halves<FadeScene5>, 0.5, 0.5, 0, 1, true},
        {"FadeScene6", &FadeSceneTest::Round, 0.75, 0.5, 0, 1, true},
        {"FadeScreen7", &FadeSceneTest::OwnPanel<FadeScreen7>, 0.35, 0.35, 0, 1, true},
        {"FadeScene2", &FadeSceneTest::CrossFade, 0.2, 0.25, 1, 1, false},
    };
    for (const Case& c : cases) {
        Built built = c.build(*this);
        Frame();
        // The tolerance of one and a half frames is 0.025 s. For 0.35 s, which is 21 frames, a
        // callback on frame 20, 21 or 22 passes.
        EXPECT_NEAR(SecondsToCallback(*built.fade, true), c.startSeconds, 1.5 * kFrame) << c.name;
        EXPECT_EQ(soundAtCall, c.sound) << c.name;
        // FadeScene2 changes opacity and not scale, so its expected 1 both times shows that the
        // scale was left alone.
        EXPECT_FLOAT_EQ(built.moved->transform().localScale().y, c.startScaleY) << c.name;
        // Lets anything that still moves after the callback come to rest before the opposite
        // operation begins.
        Seconds(1);
        EXPECT_NEAR(SecondsToCallback(*built.fade, false), c.endSeconds, 1.5 * kFrame) << c.name;
        EXPECT_EQ(soundAtCall, c.sound) << c.name;
        EXPECT_FLOAT_EQ(built.moved->transform().localScale().y, c.endScaleY) << c.name;
        engine::Destroy(&built.fade->gameObject());
        Frame();
    }
}

TEST_F(FadeSceneTest, TheNamedEasesShapeTheMoves) {
    struct Case {
        const char* name;
        std::function<void(FadeSceneTest&, Built&)> call;
        // Seconds after the call at which the value is read, chosen in the middle of the move,
        // where an ease differs clearly from a straight line.
        double at;
        float expected;  // linear would be far from it
        std::function<float(const Built&)> read;
    };
    auto scaleY = [](const Built& b) { return b.moved->transform().localScale().y; };
    auto alpha = [](const Built& b) { return b.moved->GetComponent<engine::SkeletonGraphic>()->color.a; };
    // In the first case the scale falls from 1 to 0, so what is left after a fifth of the time is
    // 0.8^5 = 0.32768, where a linear move would leave 0.8.
    const std::vector<Case> cases{
        // out-quint: 1 - (1 - 0.2)^5 of the way after a fifth of the time
        {"FadeScene6 start", [](FadeSceneTest&, Built& b) { b.fade->StartFadeScene(nullptr); }, 0.1, 0.32768f, scaleY},
        // in-circ: 1 - sqrt(1 - 0.5^2) of the way half-way
        {"FadeScene6 end", [](FadeSceneTest&, Built& b) {
             // Growing from zero makes the scale equal to the eased fraction: 1 - sqrt(0.75) is
             // 0.13397, against 0.5 for a linear move.
             b.moved->transform().SetLocalScale({0, 0, 0});
             b.fade->EndFadeScene(nullptr);
         }, 0.25, 0.13397f, scaleY},
        // in-quad: 0.6 squared of the way after 0.6 of the time
        {"FadeScene2 end", [](FadeSceneTest&, Built& b) {
             // Opacity starts from zero for the same reason. 0.15 s of 0.25 s is 0.6 of the time,
             // and its square is 0.36.
             b.moved->GetComponent<engine::SkeletonGraphic>()->color.a = 0;
             b.fade->EndFadeScene(nullptr);
         }, 0.15, 0.36f, alpha},
        // linear where none is named
        {"FadeScene5 end", [](FadeSceneTest&, Built& b) {
             // Only the height is flattened, so half of the 0.5 s move gives a scale of 0.5.
             b.moved->transform().SetLocalScale({1, 0, 1});
             b.fade->EndFadeScene(nullptr);
         }, 0.25, 0.5f, scaleY},
    };
    for (const Case& c : cases) {
        Built built = std::string(c.name).starts_with("FadeScene6") ? Round()
                      : std::string(c.name).starts_with("FadeScene2") ? CrossFade()
                                                                       : Halves<FadeScene5>();
        Frame();
        c.call(*this, built);
        Seconds(c.at);
        // 0.03 leaves room for a frame of timing, yet is far smaller than the gap between each
        // eased value and the linear one.
        EXPECT_NEAR(c.read(built), c.expected, 0.03) << c.name;
        engine::Destroy(&built.fade->gameObject());
        Frame();
    }
}

TEST_F(FadeSceneTest, TheCurtainRefusesASecondCloseUntilItHasOpened) {
    Built built = Halves<FadeScene5>();
    auto& curtain = static_cast<FadeScene5&>(*built.fade);
    Frame();
    int closed = 0;
    curtain.EndFadeScene([&] { ++closed; });
    EXPECT_TRUE(curtain.isAnimation);
    // Clears the sound of the first close, so that the one heard next can only come from the
    // refused call.
    sound.StopAllSEF();
    // Adding 100 makes a callback that should have been dropped stand out from the accepted ones,
    // which add 1.
    curtain.EndFadeScene([&] { closed += 100; });
    EXPECT_TRUE(SwitchSoundPlaying()) << "a refused close still plays the sound";
    // The flag stays set after the close has finished. Only a completed opening clears it, which
    // is why the next close is refused as well.
    Seconds(2);
    EXPECT_EQ(closed, 1);
    curtain.EndFadeScene([&] { closed += 100; });  // closed: still refused
    Seconds(1);
    EXPECT_EQ(closed, 1);

    // An empty callback is allowed; the opening still has to run and release the flag.
    curtain.StartFadeScene(nullptr);
    EXPECT_TRUE(curtain.isAnimation) << "an opening curtain counts as closed until it is open";
    // Opening takes 0.5 s, so after 0.6 s the curtain accepts a close again.
    Seconds(0.6);
    EXPECT_FALSE(curtain.isAnimation);
    curtain.EndFadeScene([&] { ++closed; });
    Seconds(0.6);
    EXPECT_EQ(closed, 2);
}

TEST_F(FadeSceneTest, TheSidePanelWipeAlternatesBetweenBottomAndTopEdges) {
    Built built = OwnPanel<FadeScreen7>();
    auto& wipe = static_cast<FadeScreen7&>(*built.fade);
    Frame();
    struct Step {
        bool uncover;
        float pivotY;
        int index;
    };
    // The index goes up on each uncover and stays for the cover after it. With an odd index the
    // panel uncovers on pivot 0 and covers on pivot 1; with an even index the two are swapped.
    // Each uncover therefore uses the edge of the cover before it.
    for (const Step& step : {Step{true, 0, 1}, Step{false, 1, 1}, Step{true, 1, 2}, Step{false, 0, 2},
                             Step{true, 0, 3}, Step{false, 1, 3}}) {
        bool called = false;
        auto callback = [&] { called = true; };
        step.uncover ? wipe.StartFadeScene(callback) : wipe.EndFadeScene(callback);
        // Just over the 0.35 s that the wipe takes, so each step has finished before the next is
        // asked for.
        Seconds(0.4);
        EXPECT_TRUE(called);
        EXPECT_FLOAT_EQ(wipe.transform().pivot().y, step.pivotY) << "step to index " << step.index;
        EXPECT_EQ(wipe.index, step.index);
    }
    int covers = 0;
    // The table ends covered, so the panel has to be uncovered before a cover is accepted again.
    wipe.StartFadeScene(nullptr);
    Seconds(0.4);
    wipe.EndFadeScene([&] { ++covers; });
    // This comes while the first cover is still running and is dropped along with its callback.
    wipe.EndFadeScene([&] { covers += 100; });
    Seconds(0.4);
    EXPECT_EQ(covers, 1);
    EXPECT_TRUE(wipe.animation);
}

TEST_F(FadeSceneTest, MovingThePivotKeepsThePanelWhereItIsOnScreen) {
    // At half scale the panel is 960 high, not 1920, so moving the pivot from the bottom to the
    // top edge must shift the position by 960. A correction that used the unscaled size would pass
    // at scale 1 and fail here.
    for (float scaleY : {1.f, 0.5f}) {
        Built built = OwnPanel<FadeScene1>();
        auto& panel = static_cast<FadeScene1&>(*built.fade);
        panel.transform().SetLocalScale({1, scaleY, 1});
        // A position away from zero shows that the correction is added to the old position and
        // does not replace it.
        panel.transform().SetAnchoredPosition({40, -300});
        Frame();
        const engine::Rect before = engine::Canvas::ScreenRect(panel.transform());
        panel.SetPivot(0.5f, 1);
        const engine::Rect after = engine::Canvas::ScreenRect(panel.transform());
        EXPECT_FLOAT_EQ(panel.transform().pivot().y, 1);
        EXPECT_NEAR(after.x, before.x, 0.01) << scaleY;
        EXPECT_NEAR(after.y, before.y, 0.01) << scaleY;
        EXPECT_NEAR(after.height, before.height, 0.01) << scaleY;
        engine::Destroy(&built.fade->gameObject());
        Frame();
    }
}

TEST_F(FadeSceneTest, TheCrossFadeCallsBackOnlyThroughItsFirstFigure) {
    Built built = CrossFade();
    auto& cross = static_cast<FadeScene2&>(*built.fade);
    // The callback hangs on the first entry of this list. With the list empty, the pictures and
    // texts still fade to 0, but nothing reports the end.
    cross.listSkeleton1.clear();
    Frame();
    bool called = false;
    cross.StartFadeScene([&] { called = true; });
    Seconds(1);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(cross.listImage1[0]->color.a, 0);
    EXPECT_FLOAT_EQ(cross.listText1[0]->color.a, 0);
}

TEST_F(FadeSceneTest, AnOverlayWithAGroupOpacityStartsOpaque) {
    GameObject* overlay = Panel("Overlay");
    // The overlay stays inactive while it is put together, so the group with its opacity of 0 is
    // in place before activation.
    overlay->SetActive(false);
    overlay->AddComponent<engine::CanvasGroup>()->alpha = 0;
    overlay->AddComponent<FadeScene4>();
    overlay->SetActive(true);
    // No frame runs in between: the opacity has to be 1 as soon as the overlay is active.
    EXPECT_FLOAT_EQ(overlay->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

}  // namespace
