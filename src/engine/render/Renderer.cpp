#include "engine/render/Renderer.h"
#include "engine/render/TextureUpload.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/render/Renderable.h"
#include "engine/render/TriangleSplitter.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Allocations this large (a picture of about 250 x 250 pixels and up) are mapped one by one.
constexpr int kPictureMemoryThreshold = 256 * 1024;

// A map in target pixels that only scales and moves (a group scaled or moved, not turned);
// none otherwise. Within rounding of the identity it is the identity, so that a group at rest
// is copied pixel for pixel.
std::optional<Affine2D> UprightMap(const Affine2D& m) {
    constexpr float kEpsilon = 1e-4f;
    if (std::fabs(m.b) > kEpsilon || std::fabs(m.c) > kEpsilon || m.a <= 0 || m.d <= 0) return std::nullopt;
    auto snap = [&](float v, float to) { return std::fabs(v - to) < kEpsilon ? to : v; };
    return Affine2D{snap(m.a, 1), 0, 0, snap(m.d, 1), snap(m.tx, std::round(m.tx)), snap(m.ty, std::round(m.ty))};
}

SDL_Surface* MakeSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
}

// A panel shrinking (a badge into its corner) is drawn from larger corners of its shape on
// hand, scaled down, while a worker makes its own size: no frame rasterises a disc. Never
// scaled up, nor from more than twice the size, where a stretched corner would show its pixels.
TextureRef ShrinkingPanelStandIn(TextureCache& textures, const std::string& shape, int radius) {
    const int size = 2 * radius + 2;
    TextureRef standIn = textures.Nearest(shape, ":", size);
    if (!standIn || standIn.width < size || standIn.width > 2 * size) return {};
    return standIn;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
    // Pictures are megabytes each and come and go with the screens: each gets memory of its
    // own from the system and gives it back when freed, instead of the allocator raising its
    // threshold after the first free and keeping later pictures in a heap that never shrinks.
    static const bool kPicturesMapped = mallopt(M_MMAP_THRESHOLD, kPictureMemoryThreshold) == 1;
    (void)kPicturesMapped;
    MakeCaches();
}

void Renderer::MakeCaches() {
    textures_ = std::make_unique<TextureCache>(renderer_);
    textCache_ = std::make_unique<TextCache>(renderer_, rasterJobs_);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_RendererInfo info{};
    softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    previousValid_ = false;
    layerCache_ = softwareRaster_ && SDL_RenderTargetSupported(renderer_) ? std::make_unique<LayerCache>(renderer_, surface_) : nullptr;
    meshRasters_ = layerCache_ ? std::make_unique<MeshRasterCache>(renderer_, SDL_Rect{0, 0, width_, height_}) : nullptr;
}

Renderer::~Renderer() {
    // Textures belong to the SDL renderer: free them before it goes.
    ReleaseDynamicTextures();
    textures_.reset();
    textCache_.reset();
    layerCache_.reset();
    meshRasters_.reset();
    groups_.clear();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    SDL_Surface* surface = MakeSurface(width, height);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::Error("software renderer failed: {}", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error("window renderer failed: {}", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr));
}

void Renderer::Resize(int width, int height) {
    if (!surface_ || (width == width_ && height == height_)) return;
    // The software renderer draws into its surface; a new size needs a new pair.
    ReleaseDynamicTextures();
    textures_.reset();
    textCache_.reset();
    layerCache_.reset();
    meshRasters_.reset();
    groups_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = MakeSurface(width, height);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    MakeCaches();
}

void Renderer::RefreshOutputSize() { SDL_GetRendererOutputSize(renderer_, &width_, &height_); }

int Renderer::SizeBucket(float scale) {
    // A scale just past a step takes that step, stretched a little, rather than a raster of
    // half as many pixels again (a full-screen curtain drawn a few pixels wider than its file).
    const float stepsPastStretch = std::log(kStepStretch) / std::log(kSizeStep);
    return int(std::ceil(std::log(std::max(scale, 1e-6f)) / std::log(kSizeStep) - stepsPastStretch));
}

float Renderer::BucketPixels(int bucket) { return std::pow(kSizeStep, float(bucket)); }

Affine2D Renderer::ScreenToPixels() const {
    float sx = float(width_) / std::max(Input::screenWidth(), 1);
    float sy = float(height_) / std::max(Input::screenHeight(), 1);
    return {sx, 0, 0, -sy, 0, float(height_)};
}

bool Renderer::RenderFrame(World& world) {
    stats_ = {};
    const CacheAge now{frame_ + 1, world.unscaledTime()};
    textures_->BeginFrame(now);
    textCache_->BeginFrame(now);
    Color background = Color::Black();
    if (Camera* camera = Camera::main()) background = camera->backgroundColor;
    frameList_.Clear();
    frameList_.SetBackground(DrawContext::ToSdl(background));
    Affine2D screenToPixels = ScreenToPixels();
    // A scene's first frame draws all of it the first time: its pictures are asked for at once,
    // so that the workers make them side by side while this frame gathers its calls.
    if (world.activeSceneId() != sceneId_) {
        sceneId_ = world.activeSceneId();
        for (GameObject* root : world.RootObjects()) {
            if (root->activeSelf() && !root->destroyPending()) {
                Prefetch(*root, screenToPixels, world.time(), DrawContext::Ahead::Shown);
            }
        }
    }
    for (const Ref<GameObject>& root : RenderPrefetch::Take()) {
        Prefetch(*root, screenToPixels, world.time(), DrawContext::Ahead::ShownAndFaded);
    }
    DrawWorldObjects(world, screenToPixels, world.time());
    DrawCanvases(world, screenToPixels, world.time());
    // Left out before comparing: what moves under a popup's panel changes nothing on screen.
    if (frameShortcuts_) {
        if (layerCache_) gathered_ = frameList_;
        stats_.hiddenCalls = int(frameList_.DropHidden());
        stats_.trimmedCalls = int(frameList_.trimmedCalls());
    }
    stats_.drawn = !frameShortcuts_ || !previousValid_ || !frameList_.SameAs(previousList_);
    if (stats_.drawn) Draw();
    std::swap(frameList_, previousList_);
    std::swap(gathered_, previousGathered_);
    previousValid_ = true;
    std::erase_if(groups_, [&](const auto& entry) { return entry.second.frame != frame_ + 1; });
    if (meshRasters_) meshRasters_->EndFrame(frame_ + 1);
    ++frame_;
    textures_->EndFrame();
    std::erase_if(sizeStreaks_, [&](const auto& entry) {
        const bool gone = entry.second.lastFrame + 1 < frame_;
        if (gone) rasterJobs_.Drop(entry.first);  // the size it was for has passed
        return gone;
    });
    textCache_->EndFrame();
    rasterJobs_.Forget(frame_);
    return stats_.drawn;
}

void Renderer::Draw() {
    if (!layerCache_ || !previousValid_ || !frameShortcuts_) {
        frameList_.Replay(renderer_, frameShortcuts_ ? surface_ : nullptr);
        return;
    }
    layerCache_->Draw(frameList_, gathered_, previousGathered_);
    stats_.cachedCalls = int(layerCache_->cachedCalls());
}

std::optional<Affine2D> Renderer::WorldToPixels(const Affine2D& screenToPixels) {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    Vec3 eye = camera->transform().position();
    float ppu = camera->PixelsPerUnit();
    Affine2D worldToScreen{ppu, 0, 0, ppu, Input::screenWidth() / 2.f - eye.x * ppu,
                           Input::screenHeight() / 2.f - eye.y * ppu};
    return screenToPixels * worldToScreen;
}

void Renderer::Prefetch(GameObject& root, const Affine2D& screenToPixels, double time, DrawContext::Ahead ahead) {
    bool underCanvas = false;
    for (const Transform* t = &root.transform(); t && !underCanvas; t = t->parent()) {
        underCanvas = t->gameObject().GetComponent<Canvas>() != nullptr;
    }
    std::optional<Affine2D> toPixels = underCanvas ? std::optional(screenToPixels) : WorldToPixels(screenToPixels);
    if (!toPixels) return;
    DrawContext context(*this, *toPixels, time, ahead);
    prefetching_ = true;
    for (Renderable* item : DrawOrder::SubtreeObjects(root)) {
        // A group's objects are drawn at its rest, into its composed picture: asked for at that size.
        RenderGroup* group = layerCache_ ? RenderGroup::Enclosing(*item) : nullptr;
        std::optional<RenderGroup::AtRest> atRest;
        if (group) atRest.emplace(*group);
        item->Render(context);
    }
    prefetching_ = false;
}

void Renderer::DrawWorldObjects(World& world, const Affine2D& screenToPixels, double time) {
    std::optional<Affine2D> worldToPixels = WorldToPixels(screenToPixels);
    if (!worldToPixels) return;
    DrawContext context(*this, *worldToPixels, time);
    const std::vector<Renderable*> items = DrawOrder::WorldObjects(world);
    for (size_t first = 0; first < items.size();) {
        // A run of objects of one group, in drawing order.
        RenderGroup* group = layerCache_ ? RenderGroup::Enclosing(*items[first]) : nullptr;
        size_t end = first + 1;
        while (group && end < items.size() && RenderGroup::Enclosing(*items[end]) == group) ++end;
        const std::span<Renderable* const> run(items.data() + first, end - first);
        if (!group || !DrawGroup(*group, run, *worldToPixels, time)) {
            for (Renderable* item : run) item->Render(context);
        }
        stats_.objects += int(run.size());
        first = end;
    }
}

bool Renderer::DrawGroup(RenderGroup& group, std::span<Renderable* const> items, const Affine2D& worldToPixels,
                         double time) {
    GroupEntry& entry = groups_[&group];
    if (entry.frame == frame_ + 1) return false;
    const Affine2D now = group.transform().LocalToWorldMatrix();
    RenderGroup::AtRest atRest(group);
    const Affine2D rest = group.transform().LocalToWorldMatrix();
    const std::optional<Affine2D> restToNow = UprightMap(worldToPixels * now * rest.Inverse() * worldToPixels.Inverse());
    if (!restToNow || std::fabs(rest.a * rest.d - rest.b * rest.c) < 1e-12f) return false;
    entry.frame = frame_ + 1;
    if (!entry.composite) entry.composite = std::make_unique<GroupComposite>(renderer_);
    // The group's calls as they are at rest, gathered apart from the frame's.
    std::swap(frameList_, groupCalls_);
    frameList_.Clear();
    DrawContext context(*this, worldToPixels, time);
    size_t composable = SIZE_MAX;
    for (Renderable* item : items) {
        if (composable == SIZE_MAX && group.KeepsOut(*item)) composable = frameList_.commandCount();
        item->Render(context);
    }
    std::swap(frameList_, groupCalls_);
    const uint64_t compositions = entry.composite->compositions();
    stats_.composedCalls += int(entry.composite->Draw(groupCalls_, composable, *restToNow, frameShortcuts_, frameList_));
    stats_.composedPictures += int(entry.composite->compositions() - compositions);
    return true;
}

void Renderer::DrawCanvases(World& world, const Affine2D& screenToPixels, double time) {
    DrawContext context(*this, screenToPixels, time);
    std::optional<Rect> clip;
    for (Canvas* canvas : DrawOrder::Canvases(world)) {
        for (const DrawOrder::CanvasItem& item : DrawOrder::CanvasObjects(*canvas)) {
            if (item.clip != clip) {
                clip = item.clip;
                SetClip(clip, screenToPixels);
            }
            if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
            item.item->Render(context);
            ++stats_.objects;
        }
    }
    if (clip) SetClip(std::nullopt, screenToPixels);
}

void Renderer::SetClip(const std::optional<Rect>& screenClip, const Affine2D& screenToPixels) {
    if (!screenClip) {
        frameList_.AddClip(std::nullopt);
        return;
    }
    Vec2 a = screenToPixels.Apply(screenClip->min()), b = screenToPixels.Apply(screenClip->max());
    int x0 = int(std::lround(std::min(a.x, b.x))), y0 = int(std::lround(std::min(a.y, b.y)));
    int x1 = int(std::lround(std::max(a.x, b.x))), y1 = int(std::lround(std::max(a.y, b.y)));
    frameList_.AddClip(SDL_Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
}

void Renderer::Present() { SDL_RenderPresent(renderer_); }

PixelImage Renderer::ReadPixels() const {
    PixelImage image(width_, height_);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.argb.data(), width_ * 4);
    for (uint32_t& p : image.argb) p |= 0xFF000000u;
    return image;
}

bool Renderer::WritePng(const std::filesystem::path& file) const {
    // A software target is written from its own surface, without a copy of the frame.
    if (surface_ && !SDL_MUSTLOCK(surface_) && SDL_RenderFlush(renderer_) == 0) {
        return PngWriter::WriteOpaque(surface_->pixels, surface_->w, surface_->h, surface_->pitch, file);
    }
    return PngWriter::Write(ReadPixels(), file);
}

TextureRef Renderer::Sprite(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
    if (file.empty()) return {};
    if (!ImageRasterizer::IsSvg(file)) {
        if (prefetching_) return {};  // a PNG is read quickly
        // The software renderer samples without smoothing: a PNG shown at a steady size other
        // than its own gets a copy scaled by cairo.
        if (TextureRef steady = SteadySizeRaster(file, pixelWidth, pixelHeight)) return steady;
        return textures_->GetOrMake(file.string(), [&] { return ImageRasterizer::Rasterize(file, 0, 0); }, file.string());
    }
    Vec2 native = ImageRasterizer::NativeSize(file);
    if (native.x <= 0 || native.y <= 0) return {};
    float scale = std::max(pixelWidth / native.x, pixelHeight / native.y);
    int bucket = SizeBucket(std::clamp(scale, 1.f / 64, 32.f));
    auto rasterSize = [&](int step) {
        const float stepScale = BucketPixels(step);
        return std::pair{std::clamp(int(std::ceil(native.x * stepScale)), 1, 4096),
                         std::clamp(int(std::ceil(native.y * stepScale)), 1, 4096)};
    };
    auto [w, h] = rasterSize(bucket);
    // A step a pixel short of the size drawn would be drawn pixel for pixel, leaving a gap at
    // an edge: the step above is drawn instead.
    if (std::abs(w - pixelWidth) <= 1 && std::abs(h - pixelHeight) <= 1 && (w < pixelWidth || h < pixelHeight)) {
        std::tie(w, h) = rasterSize(bucket + 1);
    }
    std::string key = file.string() + '#' + std::to_string(w) + 'x' + std::to_string(h);
    if (prefetching_) {
        if (!textures_->Find(key)) rasterJobs_.Start(key, file, w, h, frame_, frame_);
        return {};
    }
    // A size step within a pixel of the size drawn is drawn pixel for pixel already.
    const bool stepFits = std::abs(w - pixelWidth) <= 1 && std::abs(h - pixelHeight) <= 1;
    if (!stepFits) {
        if (TextureRef steady = SteadySizeRaster(file, pixelWidth, pixelHeight)) return steady;
    }
    if (TextureRef made = textures_->Find(key)) return made;
    // A picture already on hand at another size (a zoom crossing a size step) stands in,
    // stretched, while the worker makes this size: no frame waits for cairo then.
    const bool started = rasterJobs_.Started(key);
    if (!started || !rasterJobs_.Due(key, frame_)) {
        if (TextureRef standIn = textures_->Nearest(file.string(), "#=", w)) {
            if (!started) rasterJobs_.Start(key, file, w, h, frame_, frame_ + kStandInFrames);
            return standIn;
        }
    }
    return textures_->GetOrMake(key, [&] {
        return rasterJobs_.Started(key) ? rasterJobs_.Wait(key) : ImageRasterizer::Rasterize(file, w, h);
    }, file.string());
}

TextureRef Renderer::SteadySizeRaster(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
    if (!isSoftware() || pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 4096 || pixelHeight > 4096) return {};
    std::string exact = file.string() + '=' + std::to_string(pixelWidth) + 'x' + std::to_string(pixelHeight);
    if (!IsSteadySize(exact)) return {};
    if (TextureRef made = textures_->Find(exact)) return made;
    // Made on the worker once the size has held for a while, and taken a few frames later:
    // a size a swaying picture passes through for a moment costs no frame anything.
    if (!rasterJobs_.Started(exact)) {
        rasterJobs_.Start(exact, file, pixelWidth, pixelHeight, frame_, frame_ + kStandInFrames);
        return {};
    }
    if (!rasterJobs_.Due(exact, frame_)) return {};
    return textures_->GetOrMake(exact, [&] { return rasterJobs_.Wait(exact); }, file.string());
}

bool Renderer::IsSteadySize(const std::string& key) {
    constexpr int kSteadyFrames = 6;
    SizeStreak& streak = sizeStreaks_[key];
    if (streak.lastFrame + 1 == frame_) ++streak.frames;
    else if (streak.lastFrame != frame_) streak.frames = 1;
    streak.lastFrame = frame_;
    return streak.frames >= kSteadyFrames;
}

TextureRef Renderer::Procedural(std::string_view name) {
    const std::string key = "proc:" + std::string(name);
    if (prefetching_) {
        // A particle's star takes a while the first time: made on a worker before it plays.
        if (!textures_->Find(key)) rasterJobs_.Start(key, [shape = std::string(name)] { return ProceduralTextures::Make(shape); }, frame_, frame_);
        return {};
    }
    return textures_->GetOrMake(key, [&] { return rasterJobs_.Started(key) ? rasterJobs_.Wait(key) : ProceduralTextures::Make(name); });
}

TextureRef Renderer::RoundedPanel(int radius, int outlineWidth, bool outlineOnly, uint32_t rgb) {
    // The corners of one colour and kind make a family: a panel growing in leaves no trail of radii.
    const std::string family = std::string(outlineOnly ? "panel-outline/" : "panel/") + std::to_string(rgb);
    // Corners of the family whose outline is about as thick for their size look alike scaled.
    const long ring = outlineOnly ? std::lround(8.0 * outlineWidth / std::max(radius, 1)) : 0;
    const std::string shape = family + '|' + std::to_string(ring);
    std::string key = shape + ':' + std::to_string(radius) + '/' + std::to_string(outlineOnly ? outlineWidth : 0);
    auto make = [radius, outlineWidth, outlineOnly, rgb] {
        PixelImage picture = ProceduralTextures::RoundedPanel(radius, outlineWidth, outlineOnly);
        picture.Colour(rgb);
        return picture;
    };
    if (prefetching_) {
        // Large corners take a while (a big card's): made on a worker beside the panel's pictures.
        if (!textures_->Find(key)) rasterJobs_.Start(key, make, frame_, frame_);
        return {};
    }
    if (TextureRef made = textures_->Find(key)) return made;
    const bool started = rasterJobs_.Started(key);
    if (isSoftware() && (!started || !rasterJobs_.Due(key, frame_))) {
        if (TextureRef standIn = ShrinkingPanelStandIn(*textures_, shape, radius)) {
            if (!started) rasterJobs_.Start(key, make, frame_, frame_ + kStandInFrames);
            return standIn;
        }
    }
    return textures_->GetOrMake(key, [&] { return rasterJobs_.Started(key) ? rasterJobs_.Wait(key) : make(); }, family);
}

TextureRef Renderer::Dynamic(const RenderTexture& picture) {
    if (picture.empty()) return {};
    DynamicTexture& entry = dynamicTextures_[picture.name()];
    if (!entry.texture || entry.version != picture.version()) {
        RefreshTexture(renderer_, entry.texture, picture.image());
        entry.version = picture.version();
    }
    return entry.texture;
}

void Renderer::ReleaseDynamicTextures() {
    for (auto& [name, entry] : dynamicTextures_) ReleaseTexture(entry.texture);
    dynamicTextures_.clear();
}

void Renderer::Submit(TextureRef texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend, bool steady) {
    if (prefetching_) return;
    const bool untinted = std::all_of(vertices, vertices + vertexCount, [](const SDL_Vertex& v) { return v.color.a == 255; });
    const SDL_BlendMode mode = SdlBlend(texture, blend, untinted);
    if (texture && softwareRaster_ && TriangleSplitter::NeedsSplit(vertices, indices, indexCount)) {
        TriangleSplitter::Split(vertices, indices, indexCount, splitVertices_, splitIndices_);
        vertices = splitVertices_.data(), vertexCount = int(splitVertices_.size());
        indices = splitIndices_.data(), indexCount = int(splitIndices_.size());
    }
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
    if (steady && meshRasters_ && frameShortcuts_) {
        const auto raster = meshRasters_->Find(texture, mode, vertices, vertexCount, indices, indexCount, frame_ + 1);
        if (raster) {
            const SDL_Rect& at = raster->at;
            if (raster->texture) {
                frameList_.AddRect(raster->texture, raster->blend, {0, 0, at.w, at.h},
                                   {float(at.x), float(at.y), float(at.w), float(at.h)}, {255, 255, 255, 255});
            }
            ++stats_.meshCopies;
            return;
        }
    }
    frameList_.AddGeometry(texture, mode, vertices, vertexCount, indices, indexCount);
}

void Renderer::SubmitRect(TextureRef texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color color,
                          BlendMode blend) {
    if (prefetching_) return;
    ++stats_.drawCalls;
    stats_.triangles += 2;
    frameList_.AddRect(texture, SdlBlend(texture, blend, color.a == 255), source, target, color);
}

SDL_BlendMode Renderer::SdlBlend(const TextureRef& texture, BlendMode blend, bool fullAlpha) {
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    // Nothing shows through an opaque picture (or plain colour) drawn at full alpha: a copy
    // looks the same as blending and costs a fraction of it in software.
    const bool opaque = fullAlpha && (!texture || texture.opaque);
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace engine
