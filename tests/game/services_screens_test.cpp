/*
 * Renders the ad screens to pixels and compares single points between frames, which shows that
 * something was drawn there without fixing its exact look. Each test builds the services, steps
 * simulated time until the ad or popup should be up, and takes a shot. The shots before and after
 * share the same camera and size, so a differing pixel comes from what was opened in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "services_test_world.h"

namespace {

// The house-ad screens as the player sees them, drawn by the software renderer at 540 x 960.
// DOODLE_SHOT_DIR, when set, keeps the frames as PNG files.
class AdsScreensTest : public ServicesWorldTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    AdsScreensTest() {
        engine::Input::SetScreenSize(kWidth, kHeight);
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        renderer_ = engine::Renderer::CreateSoftware(kWidth, kHeight);
    }
    // Draws the world as it stands without stepping time, so callers advance the frames first. The
    // name matters only when the folder variable is set.
    engine::PixelImage Shot(const char* name) {
        renderer_->RenderFrame(world());
        if (const char* folder = std::getenv("DOODLE_SHOT_DIR")) {
            renderer_->WritePng(std::filesystem::path(folder) / name);
        }
        return renderer_->ReadPixels();
    }
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(AdsScreensTest, BannerStripSitsAtTheBottomAndTheVideoCoversTheGame) {
    // A renderer that could not be created ends the test here instead of crashing in Shot.
    ASSERT_NE(renderer_, nullptr);
    MakeServices();
    StepSeconds(1);
    const engine::PixelImage banner = Shot("ads_banner.png");
    const auto bottom = banner.at(kWidth / 2, kHeight - 20);
    const auto middle = banner.at(kWidth / 2, kHeight / 2);
    EXPECT_NE(bottom, middle) << "the strip is drawn over the bottom only";

    bridge_->ShowReward([] {});
    StepSeconds(2);
    const engine::PixelImage video = Shot("ads_rewarded.png");
    EXPECT_NE(video.at(kWidth / 2, kHeight / 2), middle) << "the video screen covers the game";
    ads_->CloseFullScreenAd();
    StepSeconds(40);
    bridge_->ShowInterstitial();
    StepSeconds(0.5);
    // Taken only for the saved pictures; no pixel of it is checked.
    Shot("ads_interstitial.png");
}

TEST_F(AdsScreensTest, WithoutAVideoTheGamesOwnLoadingPopupSaysSo) {
    ASSERT_NE(renderer_, nullptr);
    // A fill rate of 0 means no request is ever filled.
    MakeServices(Settings(0.0));
    StepSeconds(1);
    const engine::PixelImage before = Shot("ads_no_video_before.png");
    bridge_->ShowReward([] {});
    ASSERT_TRUE(bridge_->PrefabNoVideo);
    // Longer than the popup's three-second wait, so it has reached its no-video message.
    StepSeconds(5);
    const engine::PixelImage after = Shot("ads_no_video.png");
    EXPECT_TRUE(bridge_->PrefabNoVideo->activeSelf());
    // The popup dims the game around its card (whose cream matches the camera's background).
    EXPECT_NE(after.at(20, 20), before.at(20, 20));
    EXPECT_NE(after.at(kWidth / 2, kHeight / 2 + 65), before.at(kWidth / 2, kHeight / 2 + 65)) << "the close button";
}

}  // namespace
