/*
 * Draws each screen transition with the software renderer and measures how much of the screen it
 * covers. The fixture sets up the screen size, a camera with a black background, a laid-out canvas
 * and the renderer; the tests then build overlays under the canvas root, start their opening or
 * closing, let a second of game time pass and count pixels. Black means uncovered, so the measure
 * depends on overlays that paint something other than pure black.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/TransitionOverlays.h"
#include "sound_test_world.h"

namespace {

using engine::GameObject;

// The transitions drawn by the software renderer on a small portrait screen of a black
// background: covering hides every pixel of it, uncovering shows it all again.
class TransitionOverlaysTest : public SoundWorldTest {
public:
    static constexpr int kWidth = 108, kHeight = 240;  // a tall phone, taller than the reference shape

    TransitionOverlaysTest() {
        MakeController();
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Black();
        GameObject* canvasObject = GameObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->Layout(kWidth, kHeight);
        canvasRoot = &canvasObject->transform();
        renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    }

    // Share of the screen's pixels that the overlay covers.
    double Covered() {
        renderer->RenderFrame(world());
        engine::PixelImage pixels = renderer->ReadPixels();
        int lit = 0;
        for (int y = 0; y < kHeight; ++y) {
            // The mask drops the top eight bits, so a pixel counts as covered when any of its
            // lower 24 bits is set, whatever the top byte holds.
            for (int x = 0; x < kWidth; ++x) lit += (pixels.at(x, y) & 0xFFFFFF) != 0;
        }
        return double(lit) / (kWidth * kHeight);
    }

    engine::Transform* canvasRoot = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(TransitionOverlaysTest, EachLookCoversTheWholeScreenAndUncoversItAgain) {
    struct Case {
        const char* name;
        std::function<FadeScene*(engine::Transform&)> build;
    };
    const std::vector<Case> cases{
        {"curtain", [](engine::Transform& c) { return TransitionOverlays::Curtain<FadeScene5>(c, true); }},
        {"folding panel", [](engine::Transform& c) { return TransitionOverlays::FoldingPanel(c, true); }},
        {"round cover", [](engine::Transform& c) { return TransitionOverlays::RoundCover(c, true); }},
        {"side wipe", [](engine::Transform& c) { return TransitionOverlays::SideWipe(c, true); }},
    };
    // The renderer is made in the fixture's constructor, where a fatal assertion cannot be used,
    // so a failed creation is caught here before the first frame is drawn.
    ASSERT_NE(renderer, nullptr);
    for (const Case& c : cases) {
        FadeScene* fade = c.build(*canvasRoot);
        Frame();
        // The screen has 108 x 240 = 25920 pixels, so this lets at most 25 stay black. The open
        // check below likewise allows at most 25 lit ones.
        EXPECT_GT(Covered(), 0.999) << c.name;
        bool open = false;
        fade->StartFadeScene([&] { open = true; });
        Seconds(1);
        ASSERT_TRUE(open) << c.name << " refused to open";
        EXPECT_LT(Covered(), 0.001) << c.name;
        bool closed = false;
        fade->EndFadeScene([&] { closed = true; });
        Seconds(1);
        EXPECT_TRUE(closed) << c.name;
        EXPECT_GT(Covered(), 0.999) << c.name;
        // The overlay ends the case closed. Left in place, it would still cover the screen when
        // the next case checks that its own overlay has opened.
        engine::Destroy(&fade->gameObject());
        Frame();
    }
}

TEST_F(TransitionOverlaysTest, ACoveredCurtainRefusesToCloseUntilOpened) {
    auto* curtain = TransitionOverlays::Curtain<FadeScene5>(*canvasRoot, true);
    bool closed = false;
    // The curtain was built covered, so there is nothing to close: the request is dropped and its
    // callback does not run, even after a full second.
    curtain->EndFadeScene([&] { closed = true; });
    Seconds(1);
    EXPECT_FALSE(closed);
}

}  // namespace
