#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/CacheAge.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;

namespace engine {

// Textures by key, made on first use and freed after going unused for a while
// (an image no longer on screen, a size bucket left behind by a zoom).
class TextureCache {
public:
    static constexpr CacheAge::Retention kRetention{300, 5.0};

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under key, made from make() when missing (an empty picture caches a miss too).
    TextureRef GetOrMake(const std::string& key, const std::function<PixelImage()>& make);
    // The texture under key, or none when it is not made yet.
    TextureRef Find(const std::string& key);
    // Of the textures whose keys are `prefix` followed by one of `separators`, the one whose
    // width is nearest to `width` (another size of the same picture); none when there is none.
    TextureRef Nearest(const std::string& prefix, std::string_view separators, int width);
    // Entries asked for from now on count as used at `now`.
    void BeginFrame(const CacheAge& now) { now_ = now; }
    // Frees the entries unused for longer than their retention.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextureRef texture;
        CacheAge lastUsed;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    CacheAge now_;
};

}  // namespace engine
