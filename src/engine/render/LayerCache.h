#pragma once
#include <SDL.h>

#include "engine/render/DrawList.h"

namespace engine {

// The bottom of a frame that stays as it was while things move above it (a chapter's picture
// under the success effect, a screen under a popup), drawn once into a texture of the target's
// size and then copied as one opaque picture instead of blending its layers again every frame.
// The calls above it are drawn on top as usual; once frames go on sharing more than that, the
// bottom grows by what they share. For SDL's software rasterizer, where blending
// full-screen layers is what a frame costs.
class LayerCache {
public:
    // `pixels`: the software target's surface (translucent fills over the bottom are blended
    // straight into it), or none.
    explicit LayerCache(SDL_Renderer* renderer, SDL_Surface* pixels = nullptr) : renderer_(renderer), pixels_(pixels) {}
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Draws `frame` into the target. `gathered` is the frame as gathered, before the calls a
    // panel hides were left out, and `previousGathered` the frame before it as gathered: the
    // calls they share make the cached bottom, drawn whole. A panel's first frame leaves out or
    // cuts calls of the screen under it, yet its bottom is the screen's, on hand already: the
    // hidden parts are painted over by the panel in either case.
    void Draw(const DrawList& frame, const DrawList& gathered, const DrawList& previousGathered);
    // Forgets the cached bottom (a new target size).
    void Clear();
    // Calls the last frame took from the cache.
    size_t cachedCalls() const { return cachedCalls_; }

private:
    bool EnsureTexture();

    SDL_Renderer* renderer_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    // Frames in a row that shared more with the frame before than the bottom holds.
    static constexpr int kFramesBeforeGrowing = 2;

    DrawList bottom_;  // the calls drawn into texture_
    bool valid_ = false;
    int longerFrames_ = 0;
    size_t cachedCalls_ = 0;
};

}  // namespace engine
