#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureUpload.h"

using namespace engine;

namespace {

// A large picture that is transparent but for a few pixels, copied pixel for pixel, must look
// the same whether only its visible bands are copied or the whole of it is.
class VisibleBandsTest : public ::testing::Test {
protected:
    static constexpr int kSide = 512, kTarget = 600;

    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        PixelImage picture(kSide, kSide);
        // An opaque block across a band's edge, a translucent pixel alone, one in the last row.
        for (int y = kVisibleBandRows - 2; y < kVisibleBandRows + 2; ++y) {
            for (int x = 400; x < 404; ++x) picture.at(x, y) = 0xFFFF0000u;
        }
        picture.at(5, 300) = 0x800000FFu;
        picture.at(kSide - 1, kSide - 1) = 0xC000FF00u;
        texture_ = UploadTexture(renderer_, picture);
    }
    void TearDown() override {
        ReleaseTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> pixels(size_t(kTarget) * kTarget);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kTarget * 4);
        return pixels;
    }
    void Clear() const {
        SDL_SetRenderDrawColor(renderer_, 40, 120, 200, 255);
        SDL_RenderClear(renderer_);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TextureRef texture_;
};

TEST_F(VisibleBandsTest, APictureCopiedByItsVisibleBandsLooksAsTheWholeCopy) {
    ASSERT_NE(VisibleBands(texture_.serial), nullptr) << "a large translucent picture remembers where it shows";
    const SDL_Rect source{0, 0, kSide, kSide};
    const SDL_Rect part{3, 10, 450, 400};  // a part of it, starting inside a band
    for (const SDL_Rect& from : {source, part}) {
        for (Uint8 alpha : {Uint8(255), Uint8(128)}) {
            const SDL_FRect to{31, 17, float(from.w), float(from.h)};
            DrawList calls;
            calls.SetBackground({40, 120, 200, 255});
            calls.AddRect(texture_, SDL_BLENDMODE_BLEND, from, to, SDL_Color{255, 255, 255, alpha});
            calls.Replay(renderer_);
            const std::vector<uint32_t> banded = Pixels();

            Clear();
            SDL_SetTextureBlendMode(texture_.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture_.texture, alpha);
            SDL_RenderCopyF(renderer_, texture_.texture, &from, &to);
            SDL_SetTextureAlphaMod(texture_.texture, 255);
            EXPECT_EQ(banded, Pixels()) << "part at " << from.x << "," << from.y << ", alpha " << int(alpha);
        }
    }
}

// A translucent sky under a cloud, faded as a cross-fade fades it: its plain runs are filled,
// the rest copied, and the pixels are the blitter's own.
TEST_F(VisibleBandsTest, AFadedSkyFilledByItsPlainRunsLooksAsTheWholeCopy) {
    PixelImage sky(kSide, kSide);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < kSide; ++x) sky.at(x, y) = 0x73858CA3u;
    }
    for (int y = 40; y < 90; ++y) {
        for (int x = 100 + y; x < 260 + y; ++x) sky.at(x, y) = y % 7 ? 0xFFB7BDCCu : 0xC03B2F4Au;  // a cloud, outlined
    }
    for (int x = 200; x < 320; ++x) sky.at(x, 400) = 0xFF9FD8F0u;  // below a clear gap
    TextureRef made = UploadTexture(renderer_, sky);
    const std::vector<VisibleColumns>* bands = VisibleBands(made.serial);
    ASSERT_NE(bands, nullptr);
    ASSERT_FALSE(bands->front().plain.empty()) << "the sky's band is one colour";
    const SDL_Rect source{0, 0, kSide, kSide};
    const SDL_Rect part{70, 30, 300, 380};
    for (const SDL_Rect& from : {source, part}) {
        for (const SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 255, 255, 131}, SDL_Color{200, 255, 90, 7}}) {
            const SDL_FRect to{31, 17, float(from.w), float(from.h)};
            DrawList calls;
            calls.SetBackground({40, 120, 200, 255});
            calls.AddRect(made, SDL_BLENDMODE_BLEND, from, to, mod);
            calls.Replay(renderer_);
            const std::vector<uint32_t> banded = Pixels();

            Clear();
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(made.texture, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(made.texture, mod.a);
            SDL_RenderCopyF(renderer_, made.texture, &from, &to);
            SDL_SetTextureColorMod(made.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(made.texture, 255);
            EXPECT_EQ(banded, Pixels()) << "part at " << from.x << "," << from.y << ", alpha " << int(mod.a);
        }
    }
    ReleaseTexture(made);
}

// A layer of a picture at rest is drawn where its scale puts it, a fraction of a pixel off its
// own size: faded, it is copied pixel for pixel, centred there, rather than stretched by under a
// pixel through the blitter's scaled faded blend.
TEST_F(VisibleBandsTest, AFadedPictureDrawnWithinAPixelOfItsSizeIsCopiedPixelForPixel) {
    const SDL_Rect source{0, 0, kSide, kSide};
    const SDL_FRect nearly{31.6f, 17.2f, kSide - 1.06f, kSide - 0.4f};
    DrawList calls;
    calls.SetBackground({40, 120, 200, 255});
    calls.AddRect(texture_, SDL_BLENDMODE_BLEND, source, nearly, SDL_Color{255, 255, 255, 90});
    calls.Replay(renderer_);
    const std::vector<uint32_t> faded = Pixels();

    Clear();
    SDL_SetTextureBlendMode(texture_.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture_.texture, 90);
    const SDL_Rect centred{31, 17, kSide, kSide};
    SDL_RenderCopy(renderer_, texture_.texture, &source, &centred);
    SDL_SetTextureAlphaMod(texture_.texture, 255);
    EXPECT_EQ(faded, Pixels());
}

TEST_F(VisibleBandsTest, ASmallOrOpaquePictureHasNoBands) {
    PixelImage small(100, 100);
    TextureRef made = UploadTexture(renderer_, small);
    EXPECT_EQ(VisibleBands(made.serial), nullptr);
    ReleaseTexture(made);
    PixelImage opaque(kSide, kSide);
    for (uint32_t& p : opaque.argb) p = 0xFF102030u;
    made = UploadTexture(renderer_, opaque);
    EXPECT_EQ(VisibleBands(made.serial), nullptr);
    ReleaseTexture(made);
    const uint64_t serial = texture_.serial;
    ReleaseTexture(texture_);
    EXPECT_EQ(VisibleBands(serial), nullptr) << "a released picture's bands go with it";
}

}  // namespace
