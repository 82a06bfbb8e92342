/*
 * Paints each listed rectangle twice over the same pixel pattern, once through an SDL software
 * renderer and once through engine::BlendFillSurface, and demands surfaces equal to the last byte.
 * A third, unpainted copy of the pattern shows that the fill did something, so two fills that do
 * nothing cannot pass.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/SurfaceFill.h"

namespace {

struct FillCase {
    const char* name;
    // May reach outside the 96 by 64 surface: {80, 50, 40, 40} runs to 120 by 90, so just a 16 by
    // 14 corner of it can land.
    SDL_FRect rect;
    SDL_Color color;
    std::optional<SDL_Rect> clip;
};

// A popup's backdrop and its cut pieces, fractional corners, a clip, a rectangle over the edge.
const FillCase kCases[] = {
    {"Backdrop", {0, 0, 96, 64}, {0, 0, 0, 160}, std::nullopt},
    {"TintedPiece", {10, 5, 40, 20}, {250, 120, 7, 77}, std::nullopt},
    {"FractionalCorners", {10.6f, 3.4f, 30.9f, 20.2f}, {30, 200, 90, 1}, std::nullopt},
    {"Clipped", {0, 0, 96, 64}, {255, 255, 255, 254}, SDL_Rect{20, 10, 30, 25}},
    {"OverTheEdge", {80, 50, 40, 40}, {12, 34, 56, 128}, std::nullopt},
};

// Pixels of every colour and opacity, so that each channel's rounding is met.
SDL_Surface* Patterned() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // The fixed seed gives every call the same pixels, which the comparison of separate surfaces
    // rests on; the unsigned product wraps by definition.
    uint32_t seed = 12345;
    for (int i = 0; i < surface->w * surface->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = seed;
    }
    return surface;
}

class SurfaceFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SurfaceFill, GivesTheBytesOfSdlsBlendedFill) {
    const FillCase& c = GetParam();
    SDL_Surface* bySdl = Patterned();
    SDL_Surface* straight = Patterned();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
    ASSERT_NE(renderer, nullptr);
    if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectF(renderer, &c.rect);
    // SDL may queue draw commands, so the pixels are final only after a flush.
    SDL_RenderFlush(renderer);
    engine::BlendFillSurface(straight, c.rect, c.clip ? &*c.clip : nullptr, c.color);
    EXPECT_EQ(std::memcmp(bySdl->pixels, straight->pixels, size_t(bySdl->pitch) * size_t(bySdl->h)), 0);
    SDL_Surface* untouched = Patterned();
    EXPECT_NE(std::memcmp(untouched->pixels, straight->pixels, size_t(bySdl->pitch) * size_t(bySdl->h)), 0)
        << "the fill changed pixels";
    SDL_FreeSurface(untouched);
    // The renderer draws into bySdl, so it goes before that surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(straight);
}

INSTANTIATE_TEST_SUITE_P(Fills, SurfaceFill, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

}  // namespace
