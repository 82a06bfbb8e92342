/*
 * Remembers triangle meshes that come back byte for byte the same, draws each once into a texture
 * and hands out that picture in place of the triangles. Find records a mesh the first time and
 * makes its picture when it is asked for in a later frame; until then it returns nothing.
 * EndFrame, called with the same frame number after that frame's Find calls, drops the meshes the
 * frame did not ask for.
 */
#include "engine/render/MeshRasterCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/render/PixelImage.h"
#include "engine/render/TextureUpload.h"

namespace engine {

namespace {

// Meshes of fewer triangles cost less drawn than remembered.
constexpr int kLeastTriangles = 8;

// Only narrows the search: different meshes may share a key, and Holds then tells them apart. The
// shift leaves four low bits for the blend mode, enough for the two Find lets through (serial 5
// with ADD, 2, gives 82).
uint64_t Key(uint64_t textureSerial, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
             const int* indices, int indexCount) {
    auto bytes = [](const void* data, size_t size) {
        return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
    };
    uint64_t key = bytes(vertices, size_t(vertexCount) * sizeof(SDL_Vertex));
    key = key * 1099511628211ull ^ bytes(indices, size_t(indexCount) * sizeof(int));
    return key * 1099511628211ull ^ (textureSerial << 4 | uint64_t(blend));
}

// The pixels the triangles may touch, a pixel's margin round them for the rasterizer's rounding.
SDL_Rect Reach(const std::vector<SDL_Vertex>& vertices) {
    // The bounds start inside out, so no vertices leaves x1 < x0 and gives an empty rectangle. For
    // x from 10.2 to 14.5 the result starts at 9 and is 15 - 10 + 2 = 7 wide, reaching through
    // pixel 15.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    if (x1 < x0 || y1 < y0) return {};
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1) - std::floor(x0)) + 2,
            int(std::ceil(y1) - std::floor(y0)) + 2};
}

}  // namespace

MeshRasterCache::~MeshRasterCache() {
    for (auto& [key, entry] : entries_) Release(entry);
}

void MeshRasterCache::Release(Entry& entry) {
    // Only the picture made here is released; entry.texture belongs to the caller.
    if (entry.raster) ReleaseTexture(entry.raster->texture);
}

bool MeshRasterCache::Entry::Holds(const TextureRef& withTexture, SDL_BlendMode withBlend, const SDL_Vertex* with,
                                   int vertexCount, const int* withIndices, int indexCount) const {
    // The serial is compared beside the address because a later texture may be given the same
    // address. The sizes are compared before memcmp, so it never reads past the caller's arrays.
    return texture == withTexture.texture && textureSerial == withTexture.serial && blend == withBlend &&
           vertices.size() == size_t(vertexCount) && indices.size() == size_t(indexCount) &&
           std::memcmp(vertices.data(), with, vertices.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices.data(), withIndices, indices.size() * sizeof(int)) == 0;
}

std::optional<MeshRasterCache::Raster> MeshRasterCache::Find(const TextureRef& texture, SDL_BlendMode blend,
                                                             const SDL_Vertex* vertices, int vertexCount,
                                                             const int* indices, int indexCount, uint64_t frame) {
    // Eight triangles need 24 indices. Other blend modes are left out because Draw can only make a
    // picture for these two.
    if (indexCount / 3 < kLeastTriangles || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD)) {
        return std::nullopt;
    }
    const uint64_t key = Key(texture.serial, blend, vertices, vertexCount, indices, indexCount);
    auto [first, last] = entries_.equal_range(key);
    auto found = std::find_if(first, last, [&](const auto& entry) {
        return entry.second.Holds(texture, blend, vertices, vertexCount, indices, indexCount);
    });
    if (found == last) {
        // The vertices and indices are copied, as the caller's arrays need not last until the next
        // frame.
        Entry entry{texture.texture, texture.serial, blend, {vertices, vertices + vertexCount},
                    {indices, indices + indexCount}, frame, frame};
        entries_.emplace(key, std::move(entry));
        return std::nullopt;
    }
    Entry& entry = found->second;
    entry.lastFrame = frame;
    // A mesh drawn twice within its first frame has not yet shown that it lasts. First seen in
    // frame 7, it gets its picture in frame 8 at the earliest.
    if (entry.firstFrame == frame) return std::nullopt;
    if (!entry.made) {
        entry.raster = Draw(entry);
        // Set even when Draw failed, so a failure is not tried again every frame while the mesh
        // stays.
        entry.made = true;
    }
    return entry.raster;
}

void MeshRasterCache::EndFrame(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == frame) {
            ++it;
            continue;
        }
        Release(it->second);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns. A mesh
        // missing for a single frame starts over.
        it = entries_.erase(it);
    }
}

std::optional<MeshRasterCache::Raster> MeshRasterCache::Draw(const Entry& entry) const {
    const SDL_Rect reach = Reach(entry.vertices);
    SDL_Rect at{};
    // A mesh wholly outside the bounds gives an empty raster, not nullopt, which would send the
    // caller back to drawing the triangles.
    if (!SDL_IntersectRect(&reach, &bounds_, &at)) return Raster{};
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!target) return std::nullopt;
    // Light added over black is the light to add again; ink blended over nothing is blended
    // again once its colour is straight.
    const bool additive = entry.blend == SDL_BLENDMODE_ADD;
    PixelImage picture(at.w, at.h);
    bool drawn = SDL_SetRenderTarget(renderer_, target) == 0;
    if (drawn) {
        // Adding leaves the target's alpha alone, so it must start at 255: at 0 the finished
        // picture would add nothing. Blending builds up its alpha from 0.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, additive ? 255 : 0);
        SDL_RenderClear(renderer_);
        // Moved by whole pixels, the triangles cover the same pixels as on the target.
        std::vector<SDL_Vertex> moved = entry.vertices;
        for (SDL_Vertex& v : moved) v.position = {v.position.x - float(at.x), v.position.y - float(at.y)};
        // SDL_RenderGeometry takes the blend mode from the texture when there is one, and from the
        // renderer's draw state otherwise.
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, entry.blend);
        else SDL_SetRenderDrawBlendMode(renderer_, entry.blend);
        // The pixels are read while the texture is still the target, since SDL_RenderReadPixels
        // reads the current one.
        drawn = SDL_RenderGeometry(renderer_, entry.texture, moved.data(), int(moved.size()), entry.indices.data(),
                                   int(entry.indices.size())) == 0 &&
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.argb.data(), at.w * 4) == 0;
        // This goes back to the default target, not to one set before, so Find must not be called
        // while drawing into another texture.
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_DestroyTexture(target);
    if (!drawn) return std::nullopt;
    // Half-transparent white blended over nothing leaves about 128 in colour and alpha alike;
    // straightened, the colour is 255 again and is not darkened twice. The additive picture is
    // opaque and needs none of this.
    if (!additive) picture.Unpremultiply();
    Raster raster{UploadTexture(renderer_, picture), at, entry.blend};
    if (!raster.texture) return std::nullopt;
    return raster;
}

}  // namespace engine
