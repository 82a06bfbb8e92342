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
// (an image no longer on screen, a size bucket left behind by a zoom). Pictures of a megabyte
// and more (a level's picture, a curtain) go sooner, and so does a texture of a family (the
// sizes of one picture, the corners of rounded panels) once a newer one of its family was made
// after its last use: a zoom or a growing popup leaves no trail of sizes behind.
class TextureCache {
public:
    static constexpr CacheAge::Retention kRetention{300, 5.0};
    static constexpr size_t kLargeBytes = 1 << 20;
    static constexpr CacheAge::Retention kLargeRetention{60, 1.0};
    static constexpr CacheAge::Retention kSupersededRetention{30, 0.5};

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under key, made from make() when missing (an empty picture caches a miss too);
    // `family` names what it is one of (empty: none).
    TextureRef GetOrMake(const std::string& key, const std::function<PixelImage()>& make,
                         const std::string& family = {});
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
        std::string family;
    };
    const CacheAge::Retention& RetentionOf(const Entry& entry) const;
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    // When a texture of each family was last made.
    std::unordered_map<std::string, uint64_t> familyMadeAt_;
    CacheAge now_;
};

}  // namespace engine
