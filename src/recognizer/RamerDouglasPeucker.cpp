/*
 * Thins a stroke by splitting spans at their farthest point until no point lies beyond the
 * tolerance. Points are marked first and copied afterwards, so the result keeps stroke order
 * whatever order the spans are handled in.
 */
#include "recognizer/RamerDouglasPeucker.h"

#include <cmath>
#include <utility>

namespace recognizer {
namespace {

double DistanceToChord(const InkPoint& p, const InkPoint& a, const InkPoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // A closed stroke has equal ends and no chord direction; the distance to that shared point is
    // used instead of dividing by zero.
    if (length == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
    // For a chord from (0,0) to (10,0) and p at (5,3) this gives |0 - 30| / 10 = 3.
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

}  // namespace

InkStroke RamerDouglasPeucker::Simplify(const InkStroke& points, double tolerance) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = true;
    keep.back() = true;
    // Explicit stack of spans: long strokes must not recurse deeply.
    std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        // Neighbouring points leave this at -1, so with a tolerance of zero or more the span ends
        // there.
        double farthest = -1.0;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = DistanceToChord(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance) {
            keep[index] = true;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }
    InkStroke kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(points[i]);
    return kept;
}

}  // namespace recognizer
