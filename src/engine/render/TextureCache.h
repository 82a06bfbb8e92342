#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/render/PixelImage.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;

namespace engine {

// Textures by key, made on first use and freed after going unused for a while
// (an image no longer on screen, a size bucket left behind by a zoom).
class TextureCache {
public:
    static constexpr uint64_t kUnusedFramesBeforeRelease = 300;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under key, made from make() when missing (an empty picture caches a miss too).
    TextureRef GetOrMake(const std::string& key, const std::function<PixelImage()>& make);
    void EndFrame(uint64_t frame);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextureRef texture;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace engine
