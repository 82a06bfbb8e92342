#include <cairo.h>

#include <filesystem>
#include <functional>

#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureUpload.h"
#include "engine/ui/Image.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

class RenderFrame : public RenderFixture {
protected:
    // A plain rectangle of colour, in screen pixels from the bottom-left corner.
    Image* Fill(const std::string& name, float x, float y, float w, float h, Color color) {
        Image* image = UiObject(name, x, y, w, h)->AddComponent<Image>();
        image->color = color;
        return image;
    }
};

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

// A frame (every pixel opaque) is written from its own pixels, a picture with see-through
// pixels through a premultiplied copy: both read back as they were.
TEST(RenderPng, OpaqueAndTranslucentPicturesReadBackAsWritten) {
    struct Case {
        uint32_t left, right;
        uint32_t readLeft, readRight;  // premultiplied, as cairo reads them
    };
    const Case cases[] = {{0xFF102030u, 0xFFFFFFFFu, 0xFF102030u, 0xFFFFFFFFu},
                          {0xFF102030u, 0x80FF0000u, 0xFF102030u, 0x80800000u}};
    const auto file = std::filesystem::temp_directory_path() / ("render-png-" + std::to_string(::getpid()) + ".png");
    for (const Case& c : cases) {
        PixelImage image(2, 1);
        image.argb = {c.left, c.right};
        ASSERT_TRUE(PngWriter::Write(image, file));
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
        EXPECT_EQ(row[0], c.readLeft);
        EXPECT_EQ(row[1], c.readRight);
        cairo_surface_destroy(png);
    }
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

TEST_F(RenderFrame, AFrameEqualToTheOneBeforeIsNotDrawnAgain) {
    Image* image = UiObject("Box", 10, 10, 50, 50)->AddComponent<Image>();
    image->color = Color(1, 0, 0);
    auto drawn = [&] {
        Draw();
        return renderer_->stats().drawn;
    };
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn()) << "nothing changed";
    EXPECT_EQ(Pixel(20, 20).r, 255) << "the target keeps the frame";
    image->color = Color(0, 0, 1);
    EXPECT_TRUE(drawn());
    EXPECT_EQ(Pixel(20, 20).b, 255);
    EXPECT_FALSE(drawn());
    renderer_->Invalidate();
    EXPECT_TRUE(drawn()) << "a window whose pixels were lost draws again";
    image->transform().SetAnchoredPosition({11, 10});
    EXPECT_TRUE(drawn()) << "a move is a change";
}

// A picture under something moving: its layers are blended once into the layer cache and
// copied from there while only the moving box is drawn again; the frame looks the same.
TEST_F(RenderFrame, AnUnchangedBottomComesFromTheLayerCacheLookingTheSame) {
    Image* sky = UiObject("Sky", 0, 0, kWidth, kHeight)->AddComponent<Image>();
    sky->color = Color(0.3f, 0.5f, 0.9f);
    Image* haze = UiObject("Haze", 10, 40, 150, 200)->AddComponent<Image>();
    haze->color = Color(1, 1, 1, 0.35f);
    Image* box = UiObject("Box", 20, 20, 30, 30)->AddComponent<Image>();
    box->color = Color(1, 0.2f, 0.1f, 0.8f);
    Draw();
    for (int step = 1; step <= 3; ++step) {
        box->transform().SetAnchoredPosition({20.f + 25 * step, 20.f + 30 * step});
        Draw();
        EXPECT_EQ(renderer_->stats().cachedCalls, 2) << "sky and haze, step " << step;
    }
    auto fresh = Renderer::CreateSoftware(kWidth, kHeight);
    fresh->RenderFrame(*world_);
    EXPECT_EQ(fresh->stats().cachedCalls, 0);
    EXPECT_EQ(renderer_->ReadPixels().argb, fresh->ReadPixels().argb);
}

// A popup come to rest over a screen that was moving: once the frames have shared more than
// the cached bottom for a moment, the bottom grows to hold it, and the frame looks the same.
TEST_F(RenderFrame, TheCachedBottomGrowsOnceMoreOfTheFrameStaysUnchanged) {
    Image* sky = UiObject("Sky", 0, 0, kWidth, kHeight)->AddComponent<Image>();
    sky->color = Color(0.3f, 0.5f, 0.9f);
    Image* popup = UiObject("Popup", 10, 40, 150, 200)->AddComponent<Image>();
    Image* box = UiObject("Box", 20, 20, 30, 30)->AddComponent<Image>();
    box->color = Color(1, 0.2f, 0.1f, 0.8f);
    auto move = [&](int step) {
        box->transform().SetAnchoredPosition({20.f + 5 * step, 20.f + 6 * step});
        Draw();
    };
    for (int step = 0; step < 3; ++step) {
        popup->color = Color(1, 1, 1, 0.3f + 0.2f * step);  // fading in
        move(step);
        EXPECT_LE(renderer_->stats().cachedCalls, 1) << "the fading popup is drawn again, step " << step;
    }
    int step = 3;
    for (; step < 8 && renderer_->stats().cachedCalls < 2; ++step) move(step);
    EXPECT_EQ(renderer_->stats().cachedCalls, 2) << "sky and the popup at rest";
    EXPECT_LE(step, 6) << "within a few frames";
    move(step);
    EXPECT_EQ(renderer_->stats().cachedCalls, 2);
    auto fresh = Renderer::CreateSoftware(kWidth, kHeight);
    fresh->RenderFrame(*world_);
    EXPECT_EQ(renderer_->ReadPixels().argb, fresh->ReadPixels().argb);
}

// What moves under a popup's opaque panel is not drawn at all, so it does not spoil the cached
// bottom either; a call that shows past the panel's edge, or under a translucent one, stays.
TEST_F(RenderFrame, CallsUnderAnOpaquePanelAreLeftOutAndTheFrameLooksTheSame) {
    Fill("Sky", 0, 0, kWidth, kHeight, Color(0.3f, 0.5f, 0.9f));
    Image* hidden = Fill("Hidden", 40, 60, 30, 30, Color(1, 0.2f, 0.1f, 0.8f));
    Image* peeking = Fill("Peeking", 10, 200, 40, 40, Color(0.1f, 1, 0.2f));
    Fill("Veil", 0, 0, kWidth, kHeight, Color(0, 0, 0, 0.5f));
    Image* panel = Fill("Panel", 20, 20, 160, 200, Color(1, 0.9f, 0.7f));
    Draw();
    EXPECT_EQ(renderer_->stats().hiddenCalls, 1) << "the box under the panel";
    for (int step = 1; step <= 3; ++step) {
        hidden->transform().SetAnchoredPosition({40.f + 10 * step, 60.f + 12 * step});
        EXPECT_FALSE(renderer_->RenderFrame(*world_)) << "a move under the panel shows nothing new, step " << step;
    }
    panel->color = Color(1, 0.9f, 0.7f, 0.9f);
    Draw();
    EXPECT_EQ(renderer_->stats().hiddenCalls, 0) << "a translucent panel hides nothing";
    panel->color = Color(1, 0.9f, 0.7f);
    peeking->transform().SetAnchoredPosition({5, 190});
    Draw();
    EXPECT_EQ(renderer_->stats().hiddenCalls, 1) << "the box showing past the panel's edge is drawn";
    auto fresh = Renderer::CreateSoftware(kWidth, kHeight);
    hidden->SetEnabled(false);
    fresh->RenderFrame(*world_);
    EXPECT_EQ(renderer_->ReadPixels().argb, fresh->ReadPixels().argb) << "as if the hidden box were not there";
}

// A popup's translucent backdrop over a moving screen is blended only around its opaque
// panel; a call off whole pixels is not cut. The frame looks as drawn the plain way.
TEST_F(RenderFrame, CallsPartlyUnderAnOpaquePanelAreDrawnOnlyWhereTheyShow) {
    Fill("Sky", 0, 0, kWidth, kHeight, Color(0.3f, 0.5f, 0.9f));
    Image* moving = Fill("Moving", 0, 0, 40, 40, Color(1, 0.2f, 0.1f));
    Fill("Veil", 0, 0, kWidth, kHeight, Color(0, 0, 0, 0.5f));
    Fill("Shade", 0.5f, 0.5f, kWidth - 1, 250, Color(0.2f, 0, 0, 0.3f));
    Fill("Panel", 20, 20, 160, 200, Color(1, 0.9f, 0.7f));
    auto plain = Renderer::CreateSoftware(kWidth, kHeight);
    plain->UseFrameShortcuts(false);
    for (int step = 0; step < 3; ++step) {
        moving->transform().SetAnchoredPosition({5.f * step, 7.f * step});
        Draw();
        EXPECT_EQ(renderer_->stats().trimmedCalls, 2) << "the sky and the veil, not the shade off whole pixels";
        plain->RenderFrame(*world_);
        EXPECT_EQ(renderer_->ReadPixels().argb, plain->ReadPixels().argb) << "step " << step;
    }
}

// A popup's card is a picture with rounded corners: what lies under its opaque middle is left
// out and the backdrop is cut around it, while its corners still show what is under them.
TEST_F(RenderFrame, APicturesOpaqueMiddleHidesWhatLiesUnderIt) {
    Fill("Sky", 0, 0, kWidth, kHeight, Color(0.3f, 0.5f, 0.9f));
    Image* moving = Fill("Moving", 60, 80, 30, 30, Color(1, 0.2f, 0.1f, 0.8f));
    Fill("UnderTheCorner", 20, 20, 12, 12, Color(0.1f, 1, 0.2f));
    Fill("Veil", 0, 0, kWidth, kHeight, Color(0, 0, 0, 0.5f));
    Image* card = UiObject("Card", 20, 20, 160, 200)->AddComponent<Image>();
    card->sprite = Fixture("card.svg");
    auto plain = Renderer::CreateSoftware(kWidth, kHeight);
    plain->UseFrameShortcuts(false);
    for (int step = 0; step < 3; ++step) {
        moving->transform().SetAnchoredPosition({60.f + 7 * step, 80.f + 9 * step});
        Draw();
        EXPECT_EQ(renderer_->stats().hiddenCalls, 1) << "the box under the card's middle, step " << step;
        EXPECT_EQ(renderer_->stats().trimmedCalls, 2) << "the sky and the veil, step " << step;
        plain->RenderFrame(*world_);
        EXPECT_EQ(renderer_->ReadPixels().argb, plain->ReadPixels().argb) << "step " << step;
    }
    card->color = Color(1, 1, 1, 0.9f);
    Draw();
    EXPECT_EQ(renderer_->stats().hiddenCalls, 0) << "a card fading in hides nothing";
}

// A card blended 1:1 has its opaque middle copied and only its rounded rim blended: the
// frame is the one SDL gives blending the whole picture.
TEST_F(RenderFrame, ACardsOpaqueMiddleIsCopiedAsBlendingWouldPaintIt) {
    const Color sky(0.3f, 0.5f, 0.9f);
    Fill("Sky", 0, 0, kWidth, kHeight, sky);
    Image* card = UiObject("Card", 0, 30, 200, 250)->AddComponent<Image>();  // its raster's own size
    card->sprite = Fixture("card.svg");
    Draw();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    const SDL_Color c = DrawContext::ToSdl(sky);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
    SDL_RenderClear(sdl);
    TextureRef picture = UploadTexture(sdl, ImageRasterizer::Rasterize(Fixture("card.svg"), 200, 250));
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect at{0, kHeight - 30 - 250, 200, 250};
    SDL_RenderCopy(sdl, picture.texture, nullptr, &at);
    PixelImage blended(kWidth, kHeight);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, blended.argb.data(), kWidth * 4);
    for (uint32_t& p : blended.argb) p |= 0xFF000000u;
    ReleaseTexture(picture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    EXPECT_EQ(renderer_->ReadPixels().argb, blended.argb);
}

// Opaque pictures are copied instead of blended: the frame must look exactly the same.
TEST_F(RenderFrame, OpaqueImagesLookTheSameCopiedAsBlended) {
    Camera::main()->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    Image* under = UiObject("Under", 0, 0, kWidth, kHeight)->AddComponent<Image>();
    under->color = Color(0.9f, 0.8f, 0.1f);
    Image* half = UiObject("Half", 20, 20, 80, 80)->AddComponent<Image>();
    half->color = Color(0.1f, 0.2f, 1, 0.5f);
    Draw();
    EXPECT_EQ(Pixel(150, 150).r, 230) << "the opaque fill covers the background";
    const engine::testing::Rgba blended = Pixel(50, 50);
    EXPECT_NEAR(blended.r, (230 + 26) / 2, 1);
    EXPECT_NEAR(blended.b, (26 + 255) / 2, 1);
}

TEST(RenderTextureCache, PicturesUnusedForFiveSecondsOrThreeHundredFramesAreFreed) {
    auto renderer = Renderer::CreateSoftware(8, 8);
    TextureCache cache(renderer->sdl());
    int made = 0;
    auto make = [&] {
        ++made;
        PixelImage image(2, 2);
        image.argb.assign(4, 0xFFFFFFFFu);
        return image;
    };
    auto frame = [&](uint64_t n, double seconds, bool use) {
        cache.BeginFrame({n, seconds});
        if (use) cache.GetOrMake("white", make);
        cache.EndFrame();
    };
    frame(1, 100.0, true);  // a first screenshot late in a run keeps its pictures
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.GetOrMake("white", make).opaque);
    frame(2, 104.9, false);
    EXPECT_EQ(cache.size(), 1u);
    frame(3, 105.2, false);
    EXPECT_EQ(cache.size(), 0u) << "five seconds unused, in only two frames";
    frame(4, 105.3, true);
    for (uint64_t n = 5; n <= 304; ++n) frame(n, 105.3, false);
    EXPECT_EQ(cache.size(), 1u);
    frame(305, 105.3, false);
    EXPECT_EQ(cache.size(), 0u) << "three hundred frames unused on a clock standing still";
    EXPECT_EQ(made, 2);
}

// What a zoom or a growing panel leaves behind (another size of the same picture) goes half a
// second after a newer one of its family was made; a picture of a megabyte and more goes after a
// second unused; a small one that nothing replaced keeps its five seconds.
TEST(RenderTextureCache, ReplacedSizesAndLargePicturesAreFreedSooner) {
    auto renderer = Renderer::CreateSoftware(8, 8);
    TextureCache cache(renderer->sdl());
    auto picture = [](int side) {
        return [side] {
            PixelImage image(side, side);
            image.argb.assign(size_t(side) * size_t(side), 0xFFFFFFFFu);
            return image;
        };
    };
    auto frame = [&](uint64_t n, double seconds, const std::function<void()>& use) {
        cache.BeginFrame({n, seconds});
        use();
        cache.EndFrame();
    };
    const int large = 512;  // 1 MB
    frame(1, 10.0, [&] {
        cache.GetOrMake("tree#64", picture(64), "tree");
        cache.GetOrMake("sky#512", picture(large), "sky");
        cache.GetOrMake("stone#64", picture(64), "stone");
    });
    frame(2, 10.1, [&] { cache.GetOrMake("tree#80", picture(80), "tree"); });
    EXPECT_EQ(cache.size(), 4u);
    frame(3, 10.55, [&] { cache.GetOrMake("tree#80", picture(80), "tree"); });
    EXPECT_EQ(cache.size(), 3u) << "a large picture keeps a second";
    EXPECT_FALSE(cache.Find("tree#64")) << "the size a newer one replaced, half a second on";
    frame(4, 11.05, [&] { cache.GetOrMake("tree#80", picture(80), "tree"); });
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.Find("sky#512")) << "a large picture unused for a second";
    EXPECT_TRUE(cache.Find("stone#64")) << "a small picture keeps its five seconds";
    // Two sizes drawn in the same frames (a thumbnail and the full picture) both stay.
    for (uint64_t n = 5; n < 60; ++n) {
        frame(n, 11.05 + n * 0.1, [&] {
            cache.GetOrMake("tree#80", picture(80), "tree");
            cache.GetOrMake("tree#16", picture(16), "tree");
        });
    }
    EXPECT_TRUE(cache.Find("tree#80"));
    EXPECT_TRUE(cache.Find("tree#16"));
}

}  // namespace
