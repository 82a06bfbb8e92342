/*
 * Cuts oversized triangles of an indexed list into smaller ones by joining their edge midpoints.
 * NeedsSplit scans for the first triangle over the limit, and Split rebuilds the whole list
 * through the recursive Emit. Small triangles pass through unchanged, but each piece gets three
 * vertices of its own, so the output shares none between triangles.
 */
#include "engine/render/TriangleSplitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float EdgeSquared(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Compares squared lengths, which needs no square root; an edge of exactly kMaxEdgePixels still
// passes.
bool TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float limit = TriangleSplitter::kMaxEdgePixels * TriangleSplitter::kMaxEdgePixels;
    return std::max({EdgeSquared(a, b), EdgeSquared(b, c), EdgeSquared(c, a)}) > limit;
}

// The added 1 rounds halves up: 10 and 13 give 24 / 2 = 12.
Uint8 Mix(Uint8 a, Uint8 b) { return static_cast<Uint8>((int(a) + int(b) + 1) / 2); }

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.color = {Mix(a.color.r, b.color.r), Mix(a.color.g, b.color.g), Mix(a.color.b, b.color.b),
               Mix(a.color.a, b.color.a)};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    return m;
}

void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& vertices,
          std::vector<int>& indices, int depth) {
    // Depth bounds the work for absurd sizes; 8 levels split a triangle into 65,536 pieces.
    if (depth >= 8 || !TooLarge(a, b, c)) {
        // Taken before the insert, so with 6 vertices present the piece gets indices 6, 7 and 8.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
        return;
    }
    // Each of the four pieces has edges half as long: a longest edge of 600 becomes 300, then 150,
    // giving 16 pieces.
    const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    Emit(a, ab, ca, vertices, indices, depth + 1);
    Emit(ab, b, bc, vertices, indices, depth + 1);
    Emit(ca, bc, c, vertices, indices, depth + 1);
    Emit(ab, bc, ca, vertices, indices, depth + 1);
}

}  // namespace

bool TriangleSplitter::NeedsSplit(const SDL_Vertex* vertices, const int* indices, int indexCount) {
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (TooLarge(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]])) return true;
    }
    return false;
}

void TriangleSplitter::Split(const SDL_Vertex* vertices, const int* indices, int indexCount,
                             std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    // The input must not lie in the output vectors, as they are emptied before it is read.
    outVertices.clear();
    outIndices.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        Emit(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], outVertices, outIndices, 0);
    }
}

}  // namespace engine
