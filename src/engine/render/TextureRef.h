#pragma once

struct SDL_Texture;

namespace engine {

// A texture owned by the renderer's caches, valid for the frame in which it was asked for.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return texture != nullptr; }
};

}  // namespace engine
