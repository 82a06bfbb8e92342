/*
 * Builds a triangle mesh for a drawn line as its points arrive one at a time. Append hands the
 * stretch since the previous point either to AppendStroke, which grows connected strips with caps
 * and corner discs, or to AppendStamps, which lays separate quads at regular distances. The last
 * point, width, direction and vertex pair carry over between calls, so points must come in order,
 * with distance rising along the line. The closing end of a stroke still being drawn is not stored
 * in the mesh but produced on request by AppendOpenEnd.
 */
#include "engine/graphics/LineMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
Vec2 Perpendicular(Vec2 d) { return {-d.y, d.x}; }  // to the left of the direction
// Joints sharper than this get a round disc instead of a bent pair of vertices.
constexpr float kSharpTurnCosine = 0.5f;
// Joints are mitred only up to a turn of 60 degrees, where the factor is 1 / cos 30, about 1.15,
// so this bound is a backstop.
constexpr float kMaxMiter = 2.f;
// A new point almost straight ahead of the last segment moves its end instead of adding a
// segment, so a slow finger does not pile up tiny triangles. Bounded by angle and length.
constexpr float kStraightCosine = 0.99955f;  // about 1.7 degrees
constexpr float kLongestMergedSegment = 4.f;  // in widths
}  // namespace

// The width is kept above zero because dash lengths and stamp spacing are multiplied by it. Seeds
// 0 and 1 give the same jitter.
LineMesh::LineMesh(const PenLayer& layer, float lineWidth, unsigned seed)
    : layer_(layer), lineWidth_(std::max(lineWidth, 1e-6f)), rng_(seed ? seed : 1) {}

void LineMesh::Append(Vec2 point, float widthFactor, float distance) {
    float half = std::max(lineWidth_ * layer_.width * widthFactor / 2, 1e-6f);
    if (points_ == 0) {
        // The first stamp has no direction yet and is laid along +x. A stroke's first point is
        // only remembered, as a strip needs two.
        if (layer_.kind == PenLayer::Kind::Stamps) AddStamp(point, {1, 0}, half, distance);
    } else if (layer_.kind == PenLayer::Kind::Stroke) {
        AppendStroke(last_, point, lastHalfWidth_, half, lastDistance_, distance);
    } else {
        AppendStamps(last_, point, lastHalfWidth_, half, lastDistance_, distance);
    }
    ++points_;
    // Needed even after AppendStroke: a dashed segment may finish inside a gap, with last_ still
    // at the end of the closed dash.
    last_ = point;
    lastHalfWidth_ = half;
    lastDistance_ = distance;
}

void LineMesh::AppendStroke(Vec2 a, Vec2 b, float halfA, float halfB, float distA, float distB) {
    float length = distB - distA;
    if (length <= 1e-9f) return;
    Vec2 direction = (b - a) / std::max(Vec2::Distance(a, b), 1e-9f);
    float dash = layer_.dashLength * lineWidth_, gap = layer_.gapLength * lineWidth_;
    if (dash <= 0 || gap <= 0) {
        // Without dashes one piece runs through the whole line and stays open, so its end cap
        // comes from AppendOpenEnd.
        if (!pieceOpen_) StartPiece(a, direction, halfA, distA);
        ExtendPiece(b, direction, halfB, distB);
        return;
    }
    // Walk the segment through the dash pattern, opening and closing pieces at its edges.
    float done = 0;
    // dashOn_ and dashPosition_ outlive the call, so the pattern runs on across points. From the
    // start of a dash of 2 with a gap of 1, a segment of 5 gives a dash from 0 to 2, a gap to 3
    // and a dash from 3 to 5.
    while (done < length - 1e-9f) {
        float span = dashOn_ ? dash : gap;
        float step = std::min(length - done, span - dashPosition_);
        float t0 = done / length, t1 = (done + step) / length;
        Vec2 p0 = Vec2::Lerp(a, b, t0), p1 = Vec2::Lerp(a, b, t1);
        float h0 = halfA + (halfB - halfA) * t0, h1 = halfA + (halfB - halfA) * t1;
        if (dashOn_) {
            if (!pieceOpen_) StartPiece(p0, direction, h0, distA + done);
            ExtendPiece(p1, direction, h1, distA + done + step);
        }
        done += step;
        dashPosition_ += step;
        if (dashPosition_ >= span - 1e-9f) {
            if (dashOn_) EndPiece();
            dashOn_ = !dashOn_;
            dashPosition_ = 0;
        }
    }
}

void LineMesh::StartPiece(Vec2 p, Vec2 direction, float half, float distance) {
    AddCap(p, direction, half, distance, true);
    AddPair(p, Perpendicular(direction), half, distance);
    pieceOpen_ = true;
    // The piece has no segment yet, so there is nothing to stretch.
    mergeFrom_ = -1;
    last_ = p;
    lastHalfWidth_ = half;
    lastDistance_ = distance;
    lastDirection_ = direction;
}

// Moves the end pair of the last segment to p. False means nothing changed and ExtendPiece must
// add a segment. Widths must agree within 2 percent, because a width between the two ends would be
// lost.
bool LineMesh::TryStretchLastSegment(Vec2 p, float half, float distance) {
    if (mergeFrom_ < 0 || std::fabs(half - lastHalfWidth_) > 0.02f * half) return false;
    Vec2 anchor = vertices_[mergeFrom_].point;
    Vec2 chord = p - anchor;
    float length = chord.Length();
    // half is half a width, so with half = 1 the merged segment may reach 8 units.
    if (length <= 1e-9f || length > kLongestMergedSegment * 2 * half) return false;
    Vec2 direction = chord / length;
    // Compared with the direction the segment was created with, not the latest one, so many small
    // deviations cannot add up to a curve flattened into a straight line.
    if (Vec2::Dot(direction, segmentDirection_) < kStraightCosine) return false;
    Vec2 normal = Perpendicular(direction);
    for (int k = 0; k < 2; ++k) {
        LineVertex& v = vertices_[lastPair_ + k];
        v.point = p;
        v.axis = normal * (k == 0 ? half : -half);
        v.shift = ShiftFor(normal);
        v.distance = distance;
    }
    last_ = p;
    lastHalfWidth_ = half;
    lastDistance_ = distance;
    lastDirection_ = direction;
    return true;
}

void LineMesh::ExtendPiece(Vec2 p, Vec2 direction, float half, float distance) {
    if (TryStretchLastSegment(p, half, distance)) return;
    Vec2 previousDirection = lastDirection_;
    float turn = Vec2::Dot(previousDirection, direction);
    int from = lastPair_;
    if (turn < kSharpTurnCosine) {
        // A sharp corner: a fresh pair facing the new way, and a disc to round the corner.
        AddDisc(vertices_[lastPair_].point, lastHalfWidth_, lastDistance_);
        // The new pair sits on the same point as the old one, whose quad keeps its square end.
        AddPair(vertices_[from].point, Perpendicular(direction), lastHalfWidth_, lastDistance_);
        from = lastPair_;
    } else if (vertices_.size() > size_t(lastPair_ + 1) && lastPair_ >= 0) {
        // A gentle bend: the joint's pair turns to the mean direction, lengthened to keep the width.
        Vec2 normal = (Perpendicular(previousDirection) + Perpendicular(direction)).Normalized();
        // A 40-degree bend puts the mean normal 20 degrees from each side, so the factor is 1 /
        // cos 20, about 1.06. The previous quad shares this pair, so its end turns too and no gap
        // opens.
        float miter = std::min(kMaxMiter, 1 / std::max(Vec2::Dot(normal, Perpendicular(direction)), 1e-3f));
        float half0 = std::fabs(vertices_[from].axis.Length());
        for (int k = 0; k < 2; ++k) {
            LineVertex& v = vertices_[from + k];
            float side = k == 0 ? 1.f : -1.f;
            v.axis = normal * (side * half0 * miter);
            v.shift = ShiftFor(normal);
        }
    }
    AddPair(p, Perpendicular(direction), half, distance);
    AddQuad(from, lastPair_, lastPair_ + 1, from + 1);
    // These two stay fixed while TryStretchLastSegment moves the end pair.
    mergeFrom_ = from;
    segmentDirection_ = direction;
    last_ = p;
    lastHalfWidth_ = half;
    lastDistance_ = distance;
    lastDirection_ = direction;
}

void LineMesh::EndPiece() {
    AddCap(last_, lastDirection_, lastHalfWidth_, lastDistance_, false);
    pieceOpen_ = false;
    mergeFrom_ = -1;
}

void LineMesh::AddPair(Vec2 p, Vec2 normal, float half, float distance) {
    lastPair_ = int(vertices_.size());
    // u stays at 0.5 along the strip, the same column as the inner edge of a cap, and v runs from
    // 0 on the left to 1 on the right, so strip and cap match where they meet.
    LineVertex left{p, ShiftFor(normal), normal * half, 0.5f, 0.f, distance};
    LineVertex right{p, ShiftFor(normal), normal * -half, 0.5f, 1.f, distance};
    vertices_.push_back(left);
    vertices_.push_back(right);
}

void LineMesh::PushCap(std::vector<LineVertex>& vertices, std::vector<int>& indices, Vec2 p, Vec2 shift,
                       Vec2 direction, float half, float distance, bool atStart) {
    // Half of the disc texture: u runs from the middle column out to the rim.
    Vec2 normal = Perpendicular(direction);
    // For direction (1, 0) and half = 1, a start cap reaches from x = 0 to -1 and from y = -1 to 1
    // around p.
    Vec2 out = atStart ? -direction : direction;
    float rim = atStart ? 0.f : 1.f;
    int base = int(vertices.size());
    vertices.push_back({p, shift, normal * half, 0.5f, 0.f, distance});
    vertices.push_back({p, shift, normal * -half, 0.5f, 1.f, distance});
    vertices.push_back({p, shift, normal * -half + out * half, rim, 1.f, distance});
    vertices.push_back({p, shift, normal * half + out * half, rim, 0.f, distance});
    PushQuad(indices, base, base + 1, base + 2, base + 3);
}

void LineMesh::PushDisc(std::vector<LineVertex>& vertices, std::vector<int>& indices, Vec2 p, Vec2 shift, float half,
                        float distance) {
    int base = int(vertices.size());
    vertices.push_back({p, shift, {-half, half}, 0.f, 0.f, distance});
    vertices.push_back({p, shift, {half, half}, 1.f, 0.f, distance});
    vertices.push_back({p, shift, {half, -half}, 1.f, 1.f, distance});
    vertices.push_back({p, shift, {-half, -half}, 0.f, 1.f, distance});
    PushQuad(indices, base, base + 1, base + 2, base + 3);
}

// Corners must go round the quad in order, since the two triangles share the diagonal from a to c.
void LineMesh::PushQuad(std::vector<int>& indices, int a, int b, int c, int d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void LineMesh::AddCap(Vec2 p, Vec2 direction, float half, float distance, bool atStart) {
    PushCap(vertices_, indices_, p, ShiftFor(Perpendicular(direction)), direction, half, distance, atStart);
}

void LineMesh::AddDisc(Vec2 p, float half, float distance) {
    PushDisc(vertices_, indices_, p, ShiftFor(Perpendicular(lastDirection_)), half, distance);
}

// Writes to the caller's arrays and leaves the mesh unchanged, so the end can be made anew after
// each point. A single point becomes a disc, having no direction; a dash already closed by
// EndPiece needs nothing.
void LineMesh::AppendOpenEnd(std::vector<LineVertex>& vertices, std::vector<int>& indices) const {
    if (layer_.kind != PenLayer::Kind::Stroke) return;
    if (points_ == 1) {
        PushDisc(vertices, indices, last_, {}, lastHalfWidth_, lastDistance_);
    } else if (pieceOpen_) {
        PushCap(vertices, indices, last_, ShiftFor(Perpendicular(lastDirection_)), lastDirection_, lastHalfWidth_,
                lastDistance_, false);
    }
}

void LineMesh::AppendStamps(Vec2 a, Vec2 b, float halfA, float halfB, float distA, float distB) {
    float length = distB - distA;
    if (length <= 1e-9f) return;
    Vec2 direction = (b - a) / std::max(Vec2::Distance(a, b), 1e-9f);
    // The floor of 0.02 line widths keeps the step above zero; with a spacing of 0 the loop below
    // would not end.
    float spacing = std::max(layer_.spacing, 0.02f) * lineWidth_;
    if (nextStamp_ <= distA) nextStamp_ = distA + spacing;
    // nextStamp_ carries over, so spacing does not depend on where points fall: with spacing 3 and
    // nextStamp_ at 3, a segment from 2 to 7 gets stamps at 3 and 6 and leaves 9 for later.
    while (nextStamp_ <= distB) {
        float t = (nextStamp_ - distA) / length;
        AddStamp(Vec2::Lerp(a, b, t), direction, halfA + (halfB - halfA) * t, nextStamp_);
        nextStamp_ += spacing;
    }
}

// The draws from rng_ are made even where a jitter is zero, so adding or removing one changes the
// later stamps for a given seed.
void LineMesh::AddStamp(Vec2 p, Vec2 direction, float half, float distance) {
    std::uniform_real_distribution<float> unit(0.f, 1.f), signedUnit(-1.f, 1.f);
    // Jitter only shrinks a stamp: sizeJitter 0.5 with a draw of 0.4 gives 0.8 of half.
    float size = half * (1 - layer_.sizeJitter * unit(rng_));
    float angle = layer_.rotationJitter * signedUnit(rng_) * std::numbers::pi_v<float> / 180;
    Vec2 scatter = (direction * signedUnit(rng_) + Perpendicular(direction) * signedUnit(rng_)) *
                   (layer_.scatter * lineWidth_);
    float alpha = 1 - layer_.alphaJitter * unit(rng_);
    float phase = unit(rng_);
    float cs = std::cos(angle) * size, sn = std::sin(angle) * size;
    Vec2 right{cs, sn}, up{-sn, cs};
    // Scatter goes into shift, equal for all four corners, so the quad moves as a whole while its
    // point stays on the line.
    Vec2 shift = ShiftFor(Perpendicular(direction)) + scatter;
    int base = int(vertices_.size());
    vertices_.push_back({p, shift, up - right, 0.f, 0.f, distance, alpha, phase});
    vertices_.push_back({p, shift, up + right, 1.f, 0.f, distance, alpha, phase});
    vertices_.push_back({p, shift, right - up, 1.f, 1.f, distance, alpha, phase});
    vertices_.push_back({p, shift, -right - up, 0.f, 1.f, distance, alpha, phase});
    AddQuad(base, base + 1, base + 2, base + 3);
}

}  // namespace engine
