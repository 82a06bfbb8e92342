#pragma once
#include "engine/render/PixelImage.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;

namespace engine {

// A pixel picture copied into a texture of the renderer, alpha-blended when drawn.
TextureRef UploadTexture(SDL_Renderer* renderer, const PixelImage& image);
void ReleaseTexture(TextureRef& texture);

}  // namespace engine
