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
    // A rectangle of the picture's pixels that are all fully opaque (a card's middle, inside its
    // rounded corners), empty when there is none: drawn at full alpha, it hides what lies under it.
    int opaqueX = 0, opaqueY = 0, opaqueWidth = 0, opaqueHeight = 0;
    // Unique per upload, so that a frame's draw calls tell a new picture from a freed one
    // whose memory a later texture reuses.
    uint64_t serial = 0;

    explicit operator bool() const { return texture != nullptr; }
};

}  // namespace engine
