#pragma once

#include <cstddef>
#include <vector>

#include "recognizer/InkPoint.h"

namespace recognizer {

// The classifier's input: the board's finished strokes normalised to a
// 255-unit square (y turned downward), simplified, and written as triples
// (dx, dy, end-of-stroke) of successive points; the last triple holds the last
// point's own coordinates. All coordinates are divided by 255.
class InkVector {
public:
    // Strokes of world-space points (y up) in drawing order -> input vector.
    static std::vector<double> FromStrokes(const InkStrokes& worldStrokes);

    // The vector back to strokes of points in 0..255 drawing units (y down).
    static InkStrokes ToStrokes(const std::vector<double>& vector);

    // Simplification tolerance for a drawing of `strokeCount` strokes.
    static double ToleranceFor(size_t strokeCount);

    // The normalised, integer-valued points before simplification.
    static InkStrokes Normalise(const InkStrokes& worldStrokes);
};

}  // namespace recognizer
