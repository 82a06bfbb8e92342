#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/GroupComposite.h"
#include "engine/render/LayerCache.h"
#include "engine/render/MeshRasterCache.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RasterJobs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureRef.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class GameObject;
class RenderGroup;
class Renderable;
class World;

// Counts of the last frame, for benchmarks and the frame-rate display.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0;
    // Draw calls taken from the cached picture of the frame's unchanged bottom.
    int cachedCalls = 0;
    // Draw calls left out because a later opaque rectangle covers them.
    int hiddenCalls = 0;
    // Draw calls cut down to the parts that such a rectangle leaves showing.
    int trimmedCalls = 0;
    // Draw calls of render groups taken from their composed pictures.
    int composedCalls = 0;
    // Pictures of render groups composed or grown in this frame.
    int composedPictures = 0;
    // Steady meshes (lines) copied from pictures of them instead of drawn triangle by triangle.
    int meshCopies = 0;
    // Whether the frame's pixels were drawn: false when they equal the frame before.
    bool drawn = false;
};

// Draws a world's frame with SDL_Renderer: into a window, or into a surface in memory
// (software, no display needed) for headless frames and screenshots.
//
// Order: world-space objects (through Camera::main) by sorting order then hierarchy
// order; then each canvas by its sorting order, its objects parent before children.
// The world is laid out for Input's screen size; a target of another size gets the same
// picture scaled.
class Renderer {
public:
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isSoftware() const { return surface_ != nullptr; }
    // Software targets only: a new surface of that size (caches are kept).
    void Resize(int width, int height);
    // Window targets: follow the drawable size after the window changed.
    void RefreshOutputSize();

    // Gathers the draw calls of every visible object on the main camera's background and
    // draws them, unless they are exactly those of the frame before: then the target keeps
    // its pixels. Returns whether it drew (and so whether a window needs a present).
    bool RenderFrame(World& world);
    // The next frame is drawn in full, as when the window's pixels were lost.
    void Invalidate() { previousValid_ = false; }
    // Off: every frame is drawn in full, call by call, with no cached bottom and nothing left
    // out: the plain way, whose pixels the shortcuts must give exactly.
    void UseFrameShortcuts(bool on) { frameShortcuts_ = on; }
    void Present();
    // The pixels of the last frame (opaque).
    PixelImage ReadPixels() const;
    bool WritePng(const std::filesystem::path& file) const;

    // Services for Renderables.
    // An image file drawn at about that many pixels. Raster sizes step by kSizeStep; on the
    // software renderer a size held for a few frames gets a raster of its own, blitted 1:1.
    TextureRef Sprite(const std::filesystem::path& file, int pixelWidth, int pixelHeight);
    TextureRef Procedural(std::string_view name);
    // A rounded square's picture, white or in a colour (0xRRGGBB) to be drawn untinted.
    TextureRef RoundedPanel(int radius, int outlineWidth, bool outlineOnly, uint32_t rgb = 0xFFFFFF);
    // The texture of a changing picture, copied again only when the picture changed.
    TextureRef Dynamic(const RenderTexture& picture);
    TextCache& textCache() { return *textCache_; }
    // `steady`: triangles that often stay the same from frame to frame (a line), which the
    // software rasterizer copies from a picture of them once they were the same in two frames.
    void Submit(TextureRef texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                BlendMode blend, bool steady = false);
    // An upright rectangle: the source part of the texture (or a plain colour) into target pixels.
    void SubmitRect(TextureRef texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color color,
                    BlendMode blend);

    const RenderStats& stats() const { return stats_; }
    // Pictures being rasterised on workers, not yet taken.
    size_t pendingRasters() const { return rasterJobs_.size(); }
    SDL_Renderer* sdl() const { return renderer_; }
    // Sprite raster sizes step by this factor, so a small zoom does not draw an image again.
    static constexpr float kSizeStep = 1.25f;
    // A picture drawn up to this much larger than a step's size is drawn from that step.
    static constexpr float kStepStretch = 1.05f;
    // A raster made on the worker while another size stands in is taken this many frames
    // after it was asked for.
    static constexpr uint64_t kStandInFrames = 10;
    // The step of kSizeStep at or above a scale (the one below when the scale is within
    // kStepStretch of it), and back.
    static int SizeBucket(float scale);
    static float BucketPixels(int bucket);

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface);
    Affine2D ScreenToPixels() const;
    // Draws the gathered frame, its unchanged bottom from the layer cache where there is one.
    void Draw();
    static SDL_BlendMode SdlBlend(const TextureRef& texture, BlendMode blend, bool fullAlpha);
    // The main camera's world space to target pixels; none without a camera.
    static std::optional<Affine2D> WorldToPixels(const Affine2D& screenToPixels);
    // Rasterises on workers what `root` would draw once shown (faded parts too, if asked).
    void Prefetch(GameObject& root, const Affine2D& screenToPixels, double time, DrawContext::Ahead ahead);
    void DrawWorldObjects(World& world, const Affine2D& screenToPixels, double time);
    // Draws a run of a group's objects through its composed picture; false when the group
    // cannot be drawn so (turned, or drawn already in this frame): then they are drawn as usual.
    bool DrawGroup(RenderGroup& group, std::span<Renderable* const> items, const Affine2D& worldToPixels, double time);
    void DrawCanvases(World& world, const Affine2D& screenToPixels, double time);
    void SetClip(const std::optional<Rect>& screenClip, const Affine2D& screenToPixels);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    void MakeCaches();

    struct SizeStreak {
        uint64_t lastFrame = 0;
        int frames = 0;
    };
    bool IsSteadySize(const std::string& key);
    TextureRef SteadySizeRaster(const std::filesystem::path& file, int pixelWidth, int pixelHeight);

    std::unique_ptr<TextureCache> textures_;
    struct DynamicTexture {
        TextureRef texture;
        uint64_t version = 0;
    };
    std::unordered_map<std::string, DynamicTexture> dynamicTextures_;
    void ReleaseDynamicTextures();
    RasterJobs rasterJobs_;
    std::unordered_map<std::string, SizeStreak> sizeStreaks_;
    std::unique_ptr<TextCache> textCache_;
    RenderStats stats_;
    // SDL's own software rasterizer (a software target, or a window without acceleration).
    bool softwareRaster_ = false;
    std::vector<SDL_Vertex> splitVertices_;
    std::vector<int> splitIndices_;
    DrawList frameList_, previousList_;
    // The same frames as gathered, before the calls under a panel were left out (layer cache only).
    DrawList gathered_, previousGathered_;
    bool previousValid_ = false;
    std::unique_ptr<LayerCache> layerCache_;  // software rasterizer only
    std::unique_ptr<MeshRasterCache> meshRasters_;  // with the layer cache only
    struct GroupEntry {
        std::unique_ptr<GroupComposite> composite;
        uint64_t frame = 0;  // the last frame that drew it, counted from 1
    };
    std::unordered_map<const RenderGroup*, GroupEntry> groups_;  // with the layer cache only
    DrawList groupCalls_;
    bool prefetching_ = false;
    int sceneId_ = -1;  // the scene whose objects were last asked for ahead
    bool frameShortcuts_ = true;
};

}  // namespace engine
