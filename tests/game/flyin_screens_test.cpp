/*
 * Renders a coin collection with the software renderer and counts the pixels that differ from a
 * frame taken before it. The same batch is sampled while scattering, while curving to the counter
 * and after landing, when no difference may remain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "game/core/GameBootstrap.h"
#include "game/economy/FlyViewManager.h"

namespace {

// Coins in the air, drawn by the software renderer at 540 x 960; DOODLE_SHOT_DIR keeps the PNGs.
class FlyScreensTest : public GameWorldTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    FlyScreensTest() {
        engine::Input::SetScreenSize(kWidth, kHeight);
        GameBootstrap::CreateGameWideObjects();
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        // The test checks this for null before drawing, since an assertion in a constructor could
        // not stop the test.
        renderer_ = engine::Renderer::CreateSoftware(kWidth, kHeight);
    }
    int ChangedPixels(const char* name, const engine::PixelImage& empty) {
        renderer_->RenderFrame(world());
        if (const char* folder = std::getenv("DOODLE_SHOT_DIR")) renderer_->WritePng(std::filesystem::path(folder) / name);
        const engine::PixelImage shot = renderer_->ReadPixels();
        // Above the banner strip, whose sprite the renderer may re-raster between frames.
        int changed = 0;
        for (int y = 0; y < kHeight - 200; ++y) {
            // Each differing pixel adds 1; the 200 rows from y = 760 on are left out.
            for (int x = 0; x < kWidth; ++x) changed += shot.at(x, y) != empty.at(x, y);
        }
        return changed;
    }
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(FlyScreensTest, CoinsScatterThenCurveIntoTheCounter) {
    ASSERT_NE(renderer_, nullptr);
    Frame(60);  // the house banner has loaded and shows in every frame below
    auto* manager = engine::GameObject::Create("FlyViewManager")->AddComponent<FlyViewManager>();
    engine::GameObject* counter = engine::GameObject::Create("CoinIcon");
    counter->transform().SetPosition({3.5f, 8.5f, 0});
    manager->SetTargetTran(&counter->transform());
    manager->FlyObjParent(&manager->OwnTransform());
    // The reference is drawn after the manager and counter exist but before Collect, so the coins
    // account for the differences.
    renderer_->RenderFrame(world());
    const engine::PixelImage empty = renderer_->ReadPixels();
    manager->Collect(200, {0, -3, 0}, ObjectFlyType::Coin, nullptr);
    Frame(20);
    // 200 coins fly as ten icons, and 400 changed pixels for each make the bound of 4000.
    EXPECT_GT(ChangedPixels("flyin_scatter.png", empty), 10 * 400) << "ten coins are on screen";
    Frame(40);
    EXPECT_GT(ChangedPixels("flyin_curve.png", empty), 400);
    // Brings the total to 120 frames since Collect.
    Frame(60);
    EXPECT_EQ(ChangedPixels("flyin_landed.png", empty), 0) << "every coin has landed and gone";
}

}  // namespace
