#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ImageRasterizer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteRenderer.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;
using engine::testing::Rgba;

namespace {

class RenderImage : public RenderFixture {
protected:
    Image* Panel(float x, float y, float w, float h, Color color = Color::White()) {
        Image* image = UiObject("Panel", x, y, w, h)->AddComponent<Image>();
        image->color = color;
        return image;
    }
};

TEST_F(RenderImage, PlainImageCoversItsRectangleOnly) {
    Panel(50, 100, 40, 30);
    Draw();
    EXPECT_EQ(Pixel(51, 101).r, 255);
    EXPECT_EQ(Pixel(88, 128).g, 255);
    EXPECT_EQ(Pixel(49, 115).r, 0);
    EXPECT_EQ(Pixel(91, 115).r, 0);
    EXPECT_EQ(Pixel(70, 131).r, 0);
    EXPECT_EQ(Pixel(70, 98).r, 0);
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 40 * 30);
}

TEST_F(RenderImage, OpacityOfColourAndCanvasGroupBlendsOverBlack) {
    Image* own = Panel(10, 10, 20, 20, Color(1, 1, 1, 0.5f));
    Image* grouped = Panel(50, 10, 20, 20);
    grouped->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    EXPECT_NEAR(Pixel(20, 20).r, 128, 2);
    EXPECT_NEAR(Pixel(60, 20).r, 128, 2);
    own->color = Color(1, 1, 1, 0);
    Draw();
    EXPECT_EQ(Pixel(20, 20).r, 0);
}

TEST_F(RenderImage, InactiveObjectsAndDisabledImagesAreNotDrawn) {
    Image* hidden = Panel(10, 10, 20, 20);
    Image* disabled = Panel(50, 10, 20, 20);
    hidden->gameObject().SetActive(false);
    disabled->SetEnabled(false);
    Draw();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
}

TEST_F(RenderImage, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Panel(10, 10, 40, 40, Color(1, 0, 0));
    Panel(30, 30, 40, 40, Color(0, 1, 0));
    GameObject* topCanvasObject = GameObject::Create("Top");
    Canvas* top = topCanvasObject->AddComponent<Canvas>();
    top->referenceResolution = {float(kWidth), float(kHeight)};
    top->sortingOrder = 5;
    top->Layout(kWidth, kHeight);
    canvas_->sortingOrder = 1;
    Image* above = UiObject("Above", 60, 60, 40, 40, &topCanvasObject->transform())->AddComponent<Image>();
    above->color = Color(0, 0, 1);
    Draw();
    EXPECT_EQ(Pixel(15, 15).r, 255);
    EXPECT_EQ(Pixel(45, 45).g, 255);
    EXPECT_EQ(Pixel(65, 65).b, 255);
    EXPECT_EQ(Pixel(65, 65).g, 0);
}

TEST_F(RenderImage, WorldSpritesDrawUnderTheCanvasAndBySortingOrder) {
    auto sprite = [&](const char* name, Vec2 at, int order) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({at.x, at.y, 0});
        SpriteRenderer* s = object->AddComponent<SpriteRenderer>();
        s->sprite = Fixture("square.svg");
        s->sortingOrder = order;
        return s;
    };
    // The square is 40x20 pixels at 100 pixels per unit; the camera looks at the screen's middle.
    sprite("Front", {0, 0}, 2);
    sprite("Back", {0.1f, 0}, 1);
    Panel(0, 0, 10, kHeight, Color(0, 1, 0));
    Draw();
    Rgba left = Pixel(kWidth / 2 - 15, kHeight / 2);
    EXPECT_GT(left.r, 200);  // red half of the front square
    Rgba right = Pixel(kWidth / 2 + 25, kHeight / 2);
    EXPECT_GT(right.b, 200);  // the back square shows past the front one
    EXPECT_EQ(Pixel(5, kHeight / 2).g, 255);
}

TEST_F(RenderImage, SvgSpriteIsDrawnInItsRectangleAndNativeSizeComesFromTheFile) {
    Image* image = Panel(20, 20, 80, 40);
    image->sprite = Fixture("square.svg");
    EXPECT_EQ(image->NativeSize(), Vec2(40, 20));
    image->SetNativeSize();
    EXPECT_EQ(image->transform().rect().size(), Vec2(40, 20));
    image->transform().SetSizeDelta({80, 40});
    Draw();
    Rgba leftHalf = Pixel(30, 40), rightHalf = Pixel(90, 40);
    EXPECT_GT(leftHalf.r, 240);
    EXPECT_LT(leftHalf.b, 15);
    EXPECT_GT(rightHalf.b, 240);
    EXPECT_LT(rightHalf.r, 15);
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 80 * 40);
}

// A size stated in plain pixels is read from the root element; any other is librsvg's.
TEST(SvgNativeSize, IsTheRootElementsPlainSizeOrWhatLibrsvgWorksOut) {
    struct Case {
        const char* root;
        Vec2 size;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80.5" viewBox="0 0 12 8">)", {120, 80.5f}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" height="40" width="50">)", {50, 40}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in">)", {90, 45}},  // librsvg: 90 pixels an inch
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20">)", {30, 20}},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("svg-size-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int index = 0;
    for (const Case& c : cases) {
        const auto file = folder / (std::to_string(index++) + ".svg");
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n" << c.root << R"(<rect width="5" height="5"/></svg>)";
        EXPECT_EQ(ImageRasterizer::NativeSize(file), c.size) << c.root;
    }
    std::filesystem::remove_all(folder);
}

// A popup about to open: hidden, its art faded out. Asked for ahead, its picture is made on a
// worker while hidden, and its first frame on screen takes it from there.
TEST_F(RenderImage, AHiddenFadedImageAskedForAheadIsRasterisedBeforeItShows) {
    Image* image = Panel(20, 20, 80, 40, Color(1, 1, 1, 0));
    image->sprite = Fixture("square.svg");
    image->gameObject().SetActive(false);
    RenderPrefetch::Request(image->gameObject());
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 1u);
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0) << "nothing shows yet";
    image->gameObject().SetActive(true);
    image->color = Color::White();
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 0u) << "the first frame took the picture made ahead";
    EXPECT_GT(Pixel(30, 40).r, 240);
    EXPECT_GT(Pixel(90, 40).b, 240);
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 80 * 40);
}

// A picture zoomed past a size step: its other size stands in, stretched, while the worker
// makes the new one, which shows a fixed number of frames later whatever the worker's speed.
TEST_F(RenderImage, AZoomedPictureIsDrawnFromItsOtherSizeUntilItsOwnRasterIsDue) {
    Image* image = Panel(20, 20, 40, 20);
    image->sprite = Fixture("square.svg");
    Draw();
    ASSERT_EQ(renderer_->pendingRasters(), 0u);
    image->transform().SetSizeDelta({160, 80});
    for (uint64_t frame = 0; frame < Renderer::kStandInFrames; ++frame) {
        Draw();
        ASSERT_GE(renderer_->pendingRasters(), 1u) << "frame " << frame << " drew the other size";
        EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 160 * 80);
    }
    const size_t pending = renderer_->pendingRasters();
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), pending - 1) << "the new size step was taken when due";
    // The size held since is made too (to the pixel), on the worker as well.
    for (uint64_t frame = 0; frame < Renderer::kStandInFrames && renderer_->pendingRasters() > 0; ++frame) Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 0u);
    EXPECT_GT(Pixel(30, 60).r, 240);
    EXPECT_GT(Pixel(170, 60).b, 240);
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 160 * 80);
}

TEST_F(RenderImage, PngSpriteIsDrawnScaledIntoItsRectangle) {
    // A 4 x 2 picture: red left half, blue right half.
    auto file = std::filesystem::temp_directory_path() / ("render-image-" + std::to_string(::getpid()) + ".png");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 2, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    Image* image = Panel(10, 10, 80, 40);
    image->sprite = file.string();
    EXPECT_EQ(image->NativeSize(), Vec2(4, 2));
    for (int frame = 0; frame < 4; ++frame) {  // first scaled by the renderer, then a raster of its own
        Draw();
        EXPECT_GT(Pixel(20, 30).r, 240) << frame;
        EXPECT_GT(Pixel(80, 30).b, 240) << frame;
        EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 80 * 40) << frame;
    }
    std::filesystem::remove(file);
}

TEST_F(RenderImage, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image* image = Panel(0, 0, 100, 100);
    image->sprite = Fixture("square.svg");
    image->preserveAspect = true;
    Draw();
    EXPECT_EQ(Pixel(50, 10).r, 0);
    EXPECT_GT(Pixel(20, 50).r, 240);
    EXPECT_NEAR(LitPixels(0, 0, 100, 100), 100 * 50, 100);
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    int litX, litY, darkX, darkY;  // a pixel inside the filled part, one outside
    int litPixels;
};

class RenderImageFill : public RenderImage, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderImageFill, FillAmountShowsThatShareFromTheOrigin) {
    const FillCase& c = GetParam();
    Image* image = Panel(0, 0, 100, 100);
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    Draw();
    EXPECT_EQ(Pixel(c.litX, c.litY).r, 255);
    EXPECT_EQ(Pixel(c.darkX, c.darkY).r, 0);
    EXPECT_NEAR(LitPixels(0, 0, 100, 100), c.litPixels, 150);
}

INSTANTIATE_TEST_SUITE_P(
    RenderFillMethods, RenderImageFill,
    ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.5f, 10, 50, 90, 50, 5000},
                      FillCase{Image::FillMethod::Horizontal, 1, 0.25f, 90, 50, 60, 50, 2500},
                      FillCase{Image::FillMethod::Vertical, 0, 0.3f, 50, 10, 50, 50, 3000},
                      FillCase{Image::FillMethod::Vertical, 1, 0.5f, 50, 90, 50, 10, 5000},
                      // Clockwise from the top: a quarter is the top-right quadrant.
                      FillCase{Image::FillMethod::Radial360, 2, 0.25f, 75, 75, 25, 75, 2500},
                      FillCase{Image::FillMethod::Radial360, 0, 0.75f, 25, 25, 75, 25, 7500},
                      FillCase{Image::FillMethod::Radial360, 2, 0.6f, 75, 25, 25, 75, 6000}));

// A radial fill's whole quarters are upright quarters of the picture, copied by the blitter;
// only the quarter being swept is made of triangles, and the two meet without a gap.
TEST_F(RenderImage, ARadialFillsWholeQuartersAreCopiedAndMeetTheSweptOne) {
    Image* image = Panel(0, 0, 100, 100);
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 2;  // from the top, clockwise: the top-right and bottom-right quarters whole
    image->fillAmount = 0.6f;
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 3) << "two quarters and the swept part";
    EXPECT_EQ(renderer_->stats().triangles, 2 + 2 + 1) << "the swept part short of a corner: one triangle";
    for (int y = 2; y < 48; y += 3) {
        EXPECT_EQ(Pixel(49, y).r, 255) << y;
        EXPECT_EQ(Pixel(50, y).r, 255) << y;
    }
}

TEST_F(RenderImage, RoundedPanelHasRoundCornersAndAnOutline) {
    Image* panel = Panel(20, 20, 120, 80, Color(0, 0, 1));
    panel->type = Image::Type::RoundedPanel;
    panel->cornerRadius = 20;
    panel->outlineWidth = 4;
    panel->outlineColor = Color(1, 0, 0);
    Draw();
    EXPECT_EQ(LitPixels(20, 20, 23, 23), 0);  // the very corner is cut off
    Rgba middle = Pixel(80, 60);
    EXPECT_EQ(middle.b, 255);
    EXPECT_EQ(middle.r, 0);
    Rgba edge = Pixel(80, 21);
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.b, 60);
}

// A rounded panel about to fade in: its corners are made on a worker while it is hidden.
TEST_F(RenderImage, AFadedRoundedPanelAskedForAheadHasItsCornersMadeBeforeItShows) {
    Image* panel = Panel(20, 20, 120, 80, Color(0, 0, 1, 0));
    panel->type = Image::Type::RoundedPanel;
    panel->cornerRadius = 20;
    panel->outlineWidth = 4;
    panel->outlineColor = Color(1, 0, 0, 0);
    panel->gameObject().SetActive(false);
    RenderPrefetch::Request(panel->gameObject());
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 2u) << "the fill's corners and the outline's";
    panel->gameObject().SetActive(true);
    panel->color = Color(0, 0, 1);
    panel->outlineColor = Color(1, 0, 0);
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 0u);
    EXPECT_EQ(Pixel(80, 60).b, 255);
    EXPECT_GT(Pixel(80, 21).r, 200);
}

// A disc shrinking (the won level's badge into its corner): its larger corners stand in, scaled
// down, while its own are made on the worker, and it looks as the disc made at that size does;
// once it rests, its own corners are taken and the pixels are that disc's exactly.
TEST_F(RenderImage, AShrinkingDiscIsDrawnFromItsLargerCornersWhileItsOwnAreMadeOnAWorker) {
    Image* disc = Panel(30, 60, 140, 140);
    disc->type = Image::Type::RoundedPanel;
    disc->cornerRadius = 70;
    disc->outlineWidth = 6;
    disc->outlineColor = Color(1, 0, 0);
    Draw();
    ASSERT_EQ(renderer_->pendingRasters(), 0u);
    // Pixels of this frame unlike every pixel within `reach` of the same place in the frame of a
    // renderer that makes the disc's corners at this size now.
    auto unlikeTheDiscMadeNow = [this](int reach) {
        auto fresh = Renderer::CreateSoftware(kWidth, kHeight);
        fresh->RenderFrame(*world_);
        const PixelImage made = fresh->ReadPixels(), drawn = renderer_->ReadPixels();
        auto like = [](uint32_t a, uint32_t b) {
            for (int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 64) return false;
            }
            return true;
        };
        int unlike = 0;
        for (int y = reach; y < kHeight - reach; ++y) {
            for (int x = reach; x < kWidth - reach; ++x) {
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy) {
                    for (int dx = -reach; dx <= reach && !near; ++dx) near = like(drawn.at(x, y), made.at(x + dx, y + dy));
                }
                unlike += !near;
            }
        }
        return unlike;
    };
    float scale = 1;
    for (int frame = 1; frame <= 8; ++frame) {
        scale -= 0.05f;
        disc->transform().SetLocalScale({scale, scale, 1});
        const size_t pending = renderer_->pendingRasters();
        Draw();
        EXPECT_EQ(renderer_->pendingRasters(), pending + 2) << "frame " << frame << " made its corners itself";
        // Only where the ring's edges fall a pixel apart; a disc without its ring would be unlike
        // along the whole ring, some 2 pi r * 3 pixels.
        EXPECT_LT(unlikeTheDiscMadeNow(1), int(70 * scale)) << "frame " << frame;
    }
    for (uint64_t frame = 0; frame <= Renderer::kStandInFrames; ++frame) Draw();
    EXPECT_EQ(unlikeTheDiscMadeNow(0), 0);
}

// Pixels far from every edge are sampled once: the corners are the same as with four samples
// in every pixel.
TEST(RoundedPanelPicture, IsTheSameAsFourSamplesInEveryPixel) {
    struct Case {
        int radius, outline;
        bool outlineOnly;
    };
    for (const Case c : {Case{1, 0, false}, Case{7, 0, false}, Case{40, 0, false}, Case{40, 1, true}, Case{33, 6, true},
                         Case{200, 8, true}}) {
        const PixelImage picture = ProceduralTextures::RoundedPanel(c.radius, c.outline, c.outlineOnly);
        const int size = 2 * c.radius + 2;
        ASSERT_EQ(picture.width, size);
        const float center = size / 2.f;
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                int in = 0;
                for (int s = 0; s < 4; ++s) {
                    const float dx = std::max(std::fabs(x + 0.25f + 0.5f * (s & 1) - center) - 1.f, 0.f);
                    const float dy = std::max(std::fabs(y + 0.25f + 0.5f * (s >> 1) - center) - 1.f, 0.f);
                    const float d = std::sqrt(dx * dx + dy * dy) - c.radius;
                    in += d <= 0 && (!c.outlineOnly || d > -float(c.outline));
                }
                const uint32_t alpha = picture.at(x, y) >> 24;
                differing += alpha != uint32_t(std::lround(in * 255 / 4.f));
            }
        }
        EXPECT_EQ(differing, 0) << "radius " << c.radius << ", outline " << c.outline;
    }
}

// Round buttons and counter pills: the corner is half the height. They keep the upright
// path (four corner pictures and the bands between them, blitted) instead of triangles.
TEST_F(RenderImage, APillHasRoundEndsAndIsDrawnUpright) {
    Image* pill = Panel(20, 20, 120, 40, Color(0, 0, 1));
    pill->type = Image::Type::RoundedPanel;
    pill->cornerRadius = 20;
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 6);  // the ends meet: no middle band
    EXPECT_EQ(LitPixels(20, 20, 24, 24), 0);   // the ends are round
    EXPECT_EQ(LitPixels(136, 56, 140, 60), 0);
    EXPECT_EQ(Pixel(21, 40).b, 255);           // and reach the rectangle's sides at mid-height
    EXPECT_EQ(Pixel(138, 40).b, 255);
    EXPECT_EQ(Pixel(80, 21).b, 255);
}

TEST_F(RenderImage, SlicedImageKeepsItsBordersWhenStretched) {
    Image* image = Panel(0, 0, 160, 20);
    image->sprite = Fixture("square.svg");
    image->type = Image::Type::Sliced;
    image->border = {10, 0, 10, 0};
    Draw();
    // Left border red and right border blue stay 10 pixels wide; the middle stretches its seam.
    EXPECT_GT(Pixel(5, 10).r, 240);
    EXPECT_GT(Pixel(155, 10).b, 240);
    EXPECT_GT(Pixel(40, 10).r, 240);
    EXPECT_GT(Pixel(120, 10).b, 240);
}

TEST_F(RenderImage, MasksClipTheirChildrenToTheirRectangles) {
    GameObject* viewport = UiObject("Viewport", 20, 20, 100, 100);
    viewport->AddComponent<RectMask2D>();
    Image* content = UiObject("Content", -60, -10, 200, 200, &viewport->transform())->AddComponent<Image>();
    GameObject* inner = UiObject("Inner", 50, 0, 100, 60, &viewport->transform());  // screen x 70..170, y 20..80
    inner->AddComponent<RectMask2D>();
    Image* deep = UiObject("Deep", 0, 0, 200, 200, &inner->transform())->AddComponent<Image>();
    deep->color = Color(0, 1, 0);
    Image* outside = Panel(150, 150, 30, 30);
    Draw();
    EXPECT_EQ(LitPixels(0, 0, 150, 150), 100 * 100);  // the content shows only inside the viewport
    EXPECT_EQ(Pixel(25, 25).r, 255);
    EXPECT_EQ(Pixel(100, 50).g, 255);
    EXPECT_EQ(Pixel(100, 50).r, 0);   // the deep image covers the overlap of both masks
    EXPECT_EQ(Pixel(100, 100).r, 255);  // above the inner mask: the content, not the deep image
    EXPECT_EQ(Pixel(160, 160).r, 255);  // objects outside the masks are not clipped
    EXPECT_TRUE(RectMask2D::IsVisibleAt(content->gameObject(), {30, 30}));
    EXPECT_FALSE(RectMask2D::IsVisibleAt(content->gameObject(), {130, 30}));
    EXPECT_FALSE(RectMask2D::IsVisibleAt(deep->gameObject(), {60, 30}));
    EXPECT_TRUE(RectMask2D::IsVisibleAt(outside->gameObject(), {1, 1}));
}

TEST_F(RenderImage, ImageStateShowsSpriteAndFillAmount) {
    Image* image = Panel(0, 0, 10, 10);
    image->sprite = "UI/coin";
    image->fillAmount = 0.25f;
    nlohmann::json state;
    image->WriteState(state);
    EXPECT_EQ(state["sprite"], "UI/coin");
    EXPECT_FLOAT_EQ(state["fillAmount"].get<float>(), 0.25f);
}

}  // namespace
