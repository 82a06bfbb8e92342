#pragma once
#include <vector>

#include <SDL.h>

namespace engine {

// SDL's software rasterizer (2.26) reads outside the texture for turned textured triangles that
// are several hundred pixels on screen with a texture of about a thousand pixels or more: the
// sprite shows sheared stripes of other memory, or the process crashes. Splitting such triangles
// at their edge midpoints keeps each piece small; colours and texture coordinates are
// interpolated, so the picture is unchanged.
class TriangleSplitter {
public:
    static constexpr float kMaxEdgePixels = 256;

    // True when some triangle has an edge longer than kMaxEdgePixels.
    static bool NeedsSplit(const SDL_Vertex* vertices, const int* indices, int indexCount);
    // The same triangles, split until no edge is longer than kMaxEdgePixels.
    static void Split(const SDL_Vertex* vertices, const int* indices, int indexCount,
                      std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);
};

}  // namespace engine
