#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;

namespace engine {

// A pixel picture copied into a texture of the renderer, alpha-blended when drawn.
TextureRef UploadTexture(SDL_Renderer* renderer, const PixelImage& image);
void ReleaseTexture(TextureRef& texture);
// Where a large translucent picture shows: for each band of kVisibleBandRows rows, the columns
// [x0, x1) holding every pixel that is not fully transparent (x1 <= x0: none). A copy of it
// drawn pixel for pixel need not touch the rest (the software blitter works through every
// pixel it is given, transparent or not).
constexpr int kVisibleBandRows = 16;
// Pixels [x0, x1) that are one colour in every row of a band (a sky under clouds, the clear gap
// between two things shown): a clear run need not be copied at all, and a faded copy of any
// other is a plain fill of its colour at the faded alpha, the same pixels as the blitter's faded
// blend at a fraction of its cost.
struct PlainRun {
    int x0 = 0, x1 = 0;
    uint32_t argb = 0;
    bool operator==(const PlainRun&) const = default;
};
// Runs narrower than this are copied with the pixels round them.
constexpr int kLeastPlainRun = 64;
struct VisibleColumns {
    int x0 = 0, x1 = 0;
    std::vector<PlainRun> plain;  // left to right, within [x0, x1)
    bool operator==(const VisibleColumns&) const = default;
};
// The bands of an uploaded picture by its serial; none for small or opaque pictures.
const std::vector<VisibleColumns>* VisibleBands(uint64_t serial);

// A texture the renderer drew into (a render target) taken as a picture, drawn as it is set up.
TextureRef AdoptTexture(SDL_Texture* texture, int width, int height);
// The texture's pixels were drawn over: a new serial, so that frames drawing it count as changed.
void MarkRedrawn(TextureRef& texture);
// Copies a new picture into the texture (made anew when the size changed); the texture gets a
// new serial, so the frame counts as changed.
void RefreshTexture(SDL_Renderer* renderer, TextureRef& texture, const PixelImage& image);

}  // namespace engine
