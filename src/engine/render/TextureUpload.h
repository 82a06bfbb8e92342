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
struct VisibleColumns {
    int x0 = 0, x1 = 0;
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
