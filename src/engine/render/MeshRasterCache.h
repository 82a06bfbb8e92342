#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/TextureRef.h"

namespace engine {

// Lines drawn the same frame after frame (the strokes of a finished drawing, a sample of a pen)
// on SDL's software rasterizer, which draws a mesh triangle by triangle at a cost per triangle
// many times that of copying its pixels: a mesh asked for the same in two frames in a row is
// drawn once into a picture of its bounds and copied from there while it stays the same. A
// mesh not asked for in a frame is forgotten at its end, picture and all.
class MeshRasterCache {
public:
    // A mesh's picture and where it goes, drawn with `blend`.
    struct Raster {
        TextureRef texture;
        SDL_Rect at{};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };

    // `bounds`: the target's pixels; nothing outside them is kept.
    MeshRasterCache(SDL_Renderer* renderer, SDL_Rect bounds) : renderer_(renderer), bounds_(bounds) {}
    ~MeshRasterCache();
    MeshRasterCache(const MeshRasterCache&) = delete;
    MeshRasterCache& operator=(const MeshRasterCache&) = delete;

    // The picture of the mesh when it was asked for the same in the frame before `frame` too
    // (without a texture when the mesh shows nothing in the target); otherwise none, and the
    // mesh is remembered for the next frame. Meshes copied plain (no blending) stay meshes.
    std::optional<Raster> Find(const TextureRef& texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount, uint64_t frame);
    // Forgets the meshes not asked for in `frame`.
    void EndFrame(uint64_t frame);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t textureSerial = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        uint64_t firstFrame = 0, lastFrame = 0;
        bool made = false;
        std::optional<Raster> raster;  // once made: none when it could not be drawn so

        bool Holds(const TextureRef& texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                   const int* indices, int indexCount) const;
    };
    // Draws the mesh into a picture of its bounds within the target's.
    std::optional<Raster> Draw(const Entry& entry) const;
    static void Release(Entry& entry);

    SDL_Renderer* renderer_;
    SDL_Rect bounds_;
    std::unordered_multimap<uint64_t, Entry> entries_;
};

}  // namespace engine
