#pragma once

#include "recognizer/InkPoint.h"

namespace recognizer {

// Reduces a polyline to the points that deviate more than `tolerance` from the
// chord of their span. First and last points always stay; fewer than three
// points are returned unchanged.
class RamerDouglasPeucker {
public:
    static InkStroke Simplify(const InkStroke& points, double tolerance);
};

}  // namespace recognizer
