#pragma once
#include <random>
#include <vector>

#include "engine/graphics/PenLayer.h"
#include "engine/math/Vec2.h"

namespace engine {

// A vertex of a line's layer in the line's own space. Its place is
// point + shift + axis * taper, where taper thins the line near its ends when drawn.
struct LineVertex {
    Vec2 point;
    Vec2 shift;
    Vec2 axis;
    float u = 0.5f, v = 0.5f;
    float distance = 0;  // along the line, for colours and tapers
    float alpha = 1;
    float phase = 0;     // 0..1, each stamp's own twinkle and hue
};

// The geometry of one layer of a line, grown one point at a time: each new point adds the
// new segment's triangles (and moves the previous point's pair of vertices to round the
// joint), so a long stroke is never rebuilt. Stroke bands use the middle column of a disc
// texture across their width, which gives soft edges; caps are half discs.
class LineMesh {
public:
    LineMesh(const PenLayer& layer, float lineWidth, unsigned seed);

    // Adds a point at distance `distance` along the line, with its own width factor.
    void Append(Vec2 point, float widthFactor, float distance);

    const std::vector<LineVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // The band's open end gets its cap when drawn, since it moves with every new point.
    // Appends the cap (or, for a line of one point, a dot) to the given buffers.
    void AppendOpenEnd(std::vector<LineVertex>& vertices, std::vector<int>& indices) const;

private:
    void AppendStroke(Vec2 a, Vec2 b, float halfA, float halfB, float distA, float distB);
    void AppendStamps(Vec2 a, Vec2 b, float halfA, float halfB, float distA, float distB);
    void StartPiece(Vec2 p, Vec2 direction, float half, float distance);
    void ExtendPiece(Vec2 p, Vec2 direction, float half, float distance);
    void EndPiece();
    bool TryStretchLastSegment(Vec2 p, float half, float distance);
    void AddPair(Vec2 p, Vec2 normal, float half, float distance);
    void AddCap(Vec2 p, Vec2 direction, float half, float distance, bool atStart);
    void AddDisc(Vec2 p, float half, float distance);
    static void PushCap(std::vector<LineVertex>& vertices, std::vector<int>& indices, Vec2 p, Vec2 shift,
                        Vec2 direction, float half, float distance, bool atStart);
    static void PushDisc(std::vector<LineVertex>& vertices, std::vector<int>& indices, Vec2 p, Vec2 shift, float half,
                         float distance);
    static void PushQuad(std::vector<int>& indices, int a, int b, int c, int d);
    void AddStamp(Vec2 p, Vec2 direction, float half, float distance);
    void AddQuad(int a, int b, int c, int d) { PushQuad(indices_, a, b, c, d); }
    Vec2 ShiftFor(Vec2 normal) const { return normal * (layer_.offset * lineWidth_); }

    PenLayer layer_;
    float lineWidth_;
    std::minstd_rand rng_;
    std::vector<LineVertex> vertices_;
    std::vector<int> indices_;
    size_t points_ = 0;
    Vec2 last_;
    float lastHalfWidth_ = 0, lastDistance_ = 0;
    Vec2 lastDirection_{1, 0};
    // Band state: the open piece and its last pair of vertices.
    bool pieceOpen_ = false;
    int lastPair_ = -1;
    int mergeFrom_ = -1;  // the pair the last segment starts from, while it may still stretch
    Vec2 segmentDirection_{1, 0};
    // Dashes.
    bool dashOn_ = true;
    float dashPosition_ = 0;
    // Stamps.
    float nextStamp_ = 0;
};

}  // namespace engine
