#include <cairo.h>

#include <filesystem>

#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

class RenderFrame : public RenderFixture {};

TEST_F(RenderFrame, ScreenshotWritesAPngOfTheAskedSizeScalingTheScreen) {
    Image* left = UiObject("Left", 0, 0, kWidth / 2.f, kHeight)->AddComponent<Image>();
    left->color = Color(1, 0, 0);
    auto file = std::filesystem::temp_directory_path() / ("render-frame-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WriteScreenshot(*world_, 2 * kWidth, 2 * kHeight, file));
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 2 * kWidth);
    EXPECT_EQ(cairo_image_surface_get_height(png), 2 * kHeight);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png));
        return row[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(kWidth - 2, kHeight), 0xFF0000u);  // the left half of the screen is the left half of the picture
    EXPECT_EQ(pixel(kWidth + 2, kHeight), 0x000000u);
    cairo_surface_destroy(png);
    std::filesystem::remove(file);
}

TEST_F(RenderFrame, CameraBackgroundFillsTheFrame) {
    Camera::main()->backgroundColor = Color(0, 1, 0);
    Draw();
    EXPECT_EQ(Pixel(0, 0).g, 255);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1).g, 255);
}

TEST_F(RenderFrame, ResizedSoftwareTargetKeepsDrawing) {
    Image* image = UiObject("Full", 0, 0, kWidth, kHeight)->AddComponent<Image>();
    image->color = Color::White();
    renderer_->Resize(kWidth / 2, kHeight / 2);
    EXPECT_EQ(renderer_->width(), kWidth / 2);
    renderer_->RenderFrame(*world_);
    PixelImage frame = renderer_->ReadPixels();
    EXPECT_EQ(frame.width, kWidth / 2);
    EXPECT_EQ(frame.at(10, 10) & 0xFFFFFFu, 0xFFFFFFu);
}

}  // namespace
