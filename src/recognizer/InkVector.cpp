/*
 * Turns strokes into a flat list of triples (x, y, end flag) and back. FromStrokes scales the
 * drawing to a 255-unit box, simplifies each stroke with a tolerance that grows with the stroke
 * count, and then replaces positions by steps to the next point. The last triple keeps its
 * absolute position, which is the anchor from which ToStrokes rebuilds the points backwards. The
 * rebuilt strokes stay in box units, not world coordinates.
 */
#include "recognizer/InkVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "recognizer/RamerDouglasPeucker.h"

namespace recognizer {
namespace {

constexpr double kSide = 255.0;

// floor() of a scaled coordinate, forgiving a product that lands a hair under
// the integer it stands for (255 / 100 * 100 is 254.99999999999997 in doubles).
double FloorScaled(double value) { return std::floor(value + 1e-9); }

// A flat axis gives infinity, so the minimum of both factors is decided by the other axis.
double FitFactor(double span) {
    return span > 0.0 ? kSide / span : std::numeric_limits<double>::infinity();
}

}  // namespace

double InkVector::ToleranceFor(size_t strokeCount) {
    if (strokeCount > 15) return 6.0;
    if (strokeCount >= 11) return 5.0;
    if (strokeCount >= 6) return 4.0;
    return 2.0;
}

InkStrokes InkVector::Normalise(const InkStrokes& worldStrokes) {
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const InkStroke& stroke : worldStrokes)
        for (const InkPoint& p : stroke) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // One factor for both axes keeps the aspect ratio: a 100 x 50 drawing takes min(2.55, 5.1) =
    // 2.55. Below, y is turned to point down, with the lowest point at 254.
    double f = std::min(FitFactor(maxX - minX), FitFactor(maxY - minY));
    // A drawing that is a single spot has no size to fit: it stays a spot.
    if (!std::isfinite(f)) f = 0.0;
    InkStrokes scaled;
    for (const InkStroke& stroke : worldStrokes) {
        // Dropped strokes do not count towards the tolerance, and FromStrokes needs a point from
        // each stroke before it marks the end with back().
        if (stroke.empty()) continue;
        InkStroke out;
        out.reserve(stroke.size());
        for (const InkPoint& p : stroke)
            out.push_back({FloorScaled(f * (p.x - minX)), 254.0 - FloorScaled(f * (p.y - minY))});
        scaled.push_back(std::move(out));
    }
    return scaled;
}

std::vector<double> InkVector::FromStrokes(const InkStrokes& worldStrokes) {
    const InkStrokes scaled = Normalise(worldStrokes);
    const double tolerance = ToleranceFor(scaled.size());
    std::vector<double> triples;
    for (const InkStroke& stroke : scaled) {
        for (const InkPoint& p : RamerDouglasPeucker::Simplify(stroke, tolerance)) {
            triples.push_back(p.x / kSide);
            triples.push_back(p.y / kSide);
            triples.push_back(0.0);
        }
        triples.back() = 1.0;
    }
    const size_t n = triples.size() / 3;
    // Going forwards works in place because triple j + 1 is still absolute when j reads it. The
    // flag moves along with the step: triple j tells whether point j + 1 ends its stroke. One
    // stroke (0,0), (51,0), (51,102) becomes (0.2, 0, 0), (0, 0.4, 1), (0.2, 0.4, 1).
    for (size_t j = 0; j + 1 < n; ++j) {
        triples[3 * j] = triples[3 * (j + 1)] - triples[3 * j];
        triples[3 * j + 1] = triples[3 * (j + 1) + 1] - triples[3 * j + 1];
        triples[3 * j + 2] = triples[3 * (j + 1) + 2];
    }
    return triples;
}

InkStrokes InkVector::ToStrokes(const std::vector<double>& vector) {
    // Values after the last whole triple are ignored; with no triple at all, n - 1 would wrap
    // around.
    const size_t n = vector.size() / 3;
    if (n == 0) return {};
    std::vector<InkPoint> points(n);
    std::vector<bool> endsStroke(n, false);
    points[n - 1] = {vector[3 * (n - 1)] * kSide, vector[3 * (n - 1) + 1] * kSide};
    endsStroke[n - 1] = true;
    // Each point is its successor minus the stored step, so the successor has to be known first.
    for (size_t j = n - 1; j-- > 0;) {
        points[j] = {points[j + 1].x - vector[3 * j] * kSide, points[j + 1].y - vector[3 * j + 1] * kSide};
        endsStroke[j + 1] = vector[3 * j + 2] > 0.5;
    }
    InkStrokes strokes(1);
    for (size_t i = 0; i < n; ++i) {
        // One infinite or NaN coordinate rejects the whole drawing, not just its stroke.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return {};
        strokes.back().push_back(points[i]);
        // The last point opens no new stroke, which would stay empty.
        if (endsStroke[i] && i + 1 < n) strokes.emplace_back();
    }
    return strokes;
}

}  // namespace recognizer
