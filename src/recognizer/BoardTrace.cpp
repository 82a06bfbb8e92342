/*
 * Turns a source drawing into strokes as the board would hold them. Plain flips the y axis and
 * scales; Replay picks a random shape and size, walks each stroke like a moving pointer and thins
 * the samples with KeepBoardPoints. Both pass through Transform, which sets the final size and
 * puts the lower left corner of the bounds at the origin.
 */
#include "recognizer/BoardTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace recognizer {
namespace {

struct Affine {
    double a, b, c, d;  // [a b; c d]
    InkPoint Apply(const InkPoint& p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
};

double Uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

Affine RandomShape(const TraceVariation& v, std::mt19937_64& random) {
    // Drawn as a logarithm, so that stretching and squeezing are equally likely; x is multiplied
    // by the factor and y divided by it, which keeps the area.
    const double stretch = std::exp(Uniform(random, -v.aspectSpread, v.aspectSpread));
    const double angle = Uniform(random, -v.rotationDegrees, v.rotationDegrees) * std::numbers::pi / 180.0;
    const double shear = Uniform(random, -v.shear, v.shear);
    const double flip = v.mirror && Uniform(random, 0.0, 1.0) < 0.5 ? -1.0 : 1.0;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    // rotation * shear * stretch * flip; y turned upward for the world.
    const double sx = stretch * flip;
    const double sy = -1.0 / stretch;
    // Rotation times shear, with its first column scaled by sx and its second by sy. Without any
    // variation this is [1 0; 0 -1], the matrix Plain uses.
    return {cs * sx, (cs * shear - sn) * sy, sn * sx, (sn * shear + cs) * sy};
}

InkStrokes Transform(const InkStrokes& drawing, const Affine& shape, double size) {
    InkStrokes out;
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const InkStroke& stroke : drawing) {
        InkStroke moved;
        for (const InkPoint& p : stroke) {
            moved.push_back(shape.Apply(p));
            minX = std::min(minX, moved.back().x);
            maxX = std::max(maxX, moved.back().x);
            minY = std::min(minY, moved.back().y);
            maxY = std::max(maxY, moved.back().y);
        }
        // Empty strokes are dropped here, and WalkAsPointer relies on that when it takes
        // path.front() and path.back().
        if (!moved.empty()) out.push_back(std::move(moved));
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    // A 100 by 50 drawing at size 6 is scaled by 0.06 to 6 by 3. When all points coincide the
    // extent is 0 and the scale stays 1.
    const double scale = extent > 0.0 ? size / extent : 1.0;
    for (InkStroke& stroke : out)
        for (InkPoint& p : stroke) p = {scale * (p.x - minX), scale * (p.y - minY)};
    return out;
}

InkStroke WalkAsPointer(const InkStroke& path, const TraceVariation& v, std::mt19937_64& random) {
    const double speed = Uniform(random, v.speedMin, v.speedMax);
    const double jitter = Uniform(random, 0.0, v.jitterMax);
    std::normal_distribution<double> noise(0.0, 1.0);
    auto sample = [&](InkPoint p) {
        return InkPoint{p.x + jitter * noise(random), p.y + jitter * noise(random)};
    };
    auto nextStep = [&] { return Uniform(random, 0.6, 1.4) * speed; };
    InkStroke samples{sample(path.front())};
    double walked = 0.0;         // arc length up to the start of the current segment
    double next = nextStep();    // arc length of the next frame's sample
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const InkPoint a = path[i];
        const InkPoint b = path[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Steps carry over corners: with next at 0.5 and segments of 0.3 and 0.4, the first gives
        // no sample and the second gives one at t = 0.5. A segment of length zero never enters the
        // loop, so t is not divided by zero. The speed must be positive, or next would not
        // advance.
        while (next < walked + length) {
            const double t = (next - walked) / length;
            samples.push_back(sample({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
            next += nextStep();
        }
        walked += length;
    }
    samples.push_back(sample(path.back()));
    return samples;
}

}  // namespace

InkStroke BoardTrace::KeepBoardPoints(const InkStroke& samples) {
    InkStroke kept;
    for (const InkPoint& p : samples) {
        if (kept.empty()) {
            kept.push_back(p);
            continue;
        }
        const double dx = p.x - kept.back().x;
        const double dy = p.y - kept.back().y;
        // Measured from the last kept point, so slow movement adds up: x at 0, 0.02 and 0.04 keeps
        // 0 and 0.04.
        if (dx * dx + dy * dy > kMinStep * kMinStep) kept.push_back(p);
    }
    // A movement that never left the first point's kMinStep radius also becomes a dot; empty input
    // stays empty.
    if (kept.size() == 1) kept.push_back({kept[0].x + kDotWidth, kept[0].y});
    return kept;
}

InkStrokes BoardTrace::Plain(const InkStrokes& drawing, double size) {
    return Transform(drawing, Affine{1.0, 0.0, 0.0, -1.0}, size);
}

InkStrokes BoardTrace::Replay(const InkStrokes& drawing, const TraceVariation& variation, std::mt19937_64& random) {
    const InkStrokes shaped =
        Transform(drawing, RandomShape(variation, random), Uniform(random, variation.sizeMin, variation.sizeMax));
    InkStrokes board;
    for (const InkStroke& path : shaped) board.push_back(KeepBoardPoints(WalkAsPointer(path, variation, random)));
    return board;
}

}  // namespace recognizer
