#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/CacheAge.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;

namespace engine {

class RasterJobs;

// What makes two labels look the same on screen, apart from their opacity.
struct TextKey {
    std::string text;
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;
    float alignX = 0.5f;
    float lineSpacing = 1;
    int outline = 0;
    // The colours the pictures are made in (0xRRGGBB): drawn untinted, they blit several times
    // faster in software than white pictures tinted as they are drawn.
    uint32_t glyphRgb = 0xFFFFFF;
    uint32_t outlineRgb = 0xFFFFFF;

    std::string Encoded() const;
};

// A label drawn into textures in its colours: the glyphs and, for titles, their outline (same size).
struct TextTextures {
    TextureRef glyphs;
    TextureRef outline;
    int width = 0, height = 0;
    int padding = 0;  // room left for the outline around the glyphs
};

// Rendered labels by key: a label is drawn again only when its text, font, size, style or
// wrap width changes. Entries unused for a while are freed. Labels asked for ahead (a panel as
// it opens, a scene's first frame) are drawn on the raster workers; the frame that shows one
// takes its pictures, waiting for them if need be, so no label ever shows unfinished.
class TextCache {
public:
    static constexpr CacheAge::Retention kRetention{120, 2.0};

    TextCache(SDL_Renderer* renderer, RasterJobs& jobs) : renderer_(renderer), jobs_(jobs) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const TextTextures& Get(const TextKey& key);
    // Starts drawing the label's pictures on the raster workers, unless it is made or under way.
    void Prefetch(const TextKey& key);
    // Entries asked for from now on count as used at `now`.
    void BeginFrame(const CacheAge& now) { now_ = now; }
    // Frees the entries unused for longer than their retention.
    void EndFrame();

    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    size_t size() const { return entries_.size(); }
    void ResetCounters() { hits_ = misses_ = 0; }

private:
    struct Entry {
        TextTextures textures;
        CacheAge lastUsed;
    };
    // One of a label's pictures: the workers' when asked for ahead, else drawn here.
    PixelImage Take(const TextKey& key, const std::string& encoded, bool outlined);

    SDL_Renderer* renderer_;
    RasterJobs& jobs_;
    std::unordered_map<std::string, Entry> entries_;
    CacheAge now_;
    uint64_t hits_ = 0, misses_ = 0;
};

}  // namespace engine
