#include "engine/render/LayerCache.h"

namespace engine {

LayerCache::~LayerCache() { Clear(); }

void LayerCache::Clear() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    valid_ = false;
}

bool LayerCache::EnsureTexture() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (texture_ && width == width_ && height == height_) return true;
    Clear();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    width_ = width;
    height_ = height;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

void LayerCache::Draw(const DrawList& frame, const DrawList& gathered, const DrawList& previousGathered) {
    const size_t shared = gathered.CommonStart(previousGathered);
    size_t cached = valid_ && gathered.CommonStart(bottom_) == bottom_.commandCount() ? bottom_.commandCount() : 0;
    // Frames that go on sharing more than the bottom (a popup come to rest over a screen that
    // had been moving) grow it: only the calls added to it are drawn into it.
    longerFrames_ = cached > 0 && shared > cached ? longerFrames_ + 1 : 0;
    if (longerFrames_ >= kFramesBeforeGrowing && SDL_SetRenderTarget(renderer_, texture_) == 0) {
        gathered.ReplayPart(renderer_, cached, shared);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        bottom_.CopyStart(gathered, shared);
        cached = shared;
        longerFrames_ = 0;
    }
    if (cached == 0) {
        // A new bottom: the calls this frame shares with the one before, so likely the next too.
        if (shared > 0 && EnsureTexture() && SDL_SetRenderTarget(renderer_, texture_) == 0) {
            gathered.ReplayBottom(renderer_, shared);
            SDL_SetRenderTarget(renderer_, nullptr);
            bottom_.CopyStart(gathered, shared);
            valid_ = true;
            cached = shared;
        }
    }
    cachedCalls_ = cached;
    if (cached == 0) {
        frame.Replay(renderer_, pixels_);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    frame.ReplayPart(renderer_, frame.FirstFrom(cached), frame.commandCount(), pixels_);
}

}  // namespace engine
