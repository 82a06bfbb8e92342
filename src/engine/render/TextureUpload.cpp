#include "engine/render/TextureUpload.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextSerial{1};

bool IsOpaque(const PixelImage& image) {
    return std::all_of(image.argb.begin(), image.argb.end(), [](uint32_t p) { return p >= 0xFF000000u; });
}
}  // namespace

TextureRef UploadTexture(SDL_Renderer* renderer, const PixelImage& image) {
    if (image.empty()) return {};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        Log::Error("cannot make a {}x{} texture: {}", image.width, image.height, SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(texture, nullptr, image.argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, image.width, image.height, IsOpaque(image), nextSerial++};
}

void RefreshTexture(SDL_Renderer* renderer, TextureRef& texture, const PixelImage& image) {
    if (!texture || texture.width != image.width || texture.height != image.height) {
        ReleaseTexture(texture);
        texture = UploadTexture(renderer, image);
        return;
    }
    SDL_UpdateTexture(texture.texture, nullptr, image.argb.data(), image.width * 4);
    texture.opaque = IsOpaque(image);
    texture.serial = nextSerial++;
}

void ReleaseTexture(TextureRef& texture) {
    if (texture.texture) SDL_DestroyTexture(texture.texture);
    texture = {};
}

}  // namespace engine
