#pragma once

#include <vector>

namespace recognizer {

// One sampled pen position. World coordinates on the board (y up), or drawing
// units after normalisation, depending on where the point is used.
struct InkPoint {
    double x = 0.0;
    double y = 0.0;
};

using InkStroke = std::vector<InkPoint>;
using InkStrokes = std::vector<InkStroke>;

}  // namespace recognizer
