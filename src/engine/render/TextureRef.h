#pragma once
#include <cstdint>

struct SDL_Texture;

namespace engine {

// A texture owned by the renderer's caches, valid for the frame in which it was asked for.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: drawn untinted it needs no blending, a plain copy.
    bool opaque = false;
    // Unique per upload, so that a frame's draw calls tell a new picture from a freed one
    // whose memory a later texture reuses.
    uint64_t serial = 0;

    explicit operator bool() const { return texture != nullptr; }
};

}  // namespace engine
