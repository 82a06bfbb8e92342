#pragma once

#include <random>

#include "recognizer/InkPoint.h"

namespace recognizer {

// How a replayed drawing varies from its source.
struct TraceVariation {
    double sizeMin = 3.0;          // larger side on the board, world units
    double sizeMax = 8.0;
    double aspectSpread = 0.15;    // log of the x/y stretch, either way
    double rotationDegrees = 10.0;
    double shear = 0.1;
    double speedMin = 0.04;        // pointer travel per frame, world units
    double speedMax = 0.35;
    double jitterMax = 0.012;      // pointer noise, world units
    bool mirror = false;           // may flip left-right
};

// Replays a drawing (0..255 units, y down) as a player's pointer on the board:
// a random size, stretch, rotation and shear, the path walked at a varying
// speed with one sample per frame, pointer noise, then the board's own rules
// (a point only when it moved more than 0.03 world units; a tap becomes a
// two-point dot). Gives the strokes in world coordinates, y up.
class BoardTrace {
public:
    static constexpr double kMinStep = 0.03;
    static constexpr double kDotWidth = 0.05;

    // The drawing as the board would hold it, without any variation: each
    // source point becomes a board point (scaled to `size` world units).
    static InkStrokes Plain(const InkStrokes& drawing, double size = 6.0);

    static InkStrokes Replay(const InkStrokes& drawing, const TraceVariation& variation, std::mt19937_64& random);

    // The board's spacing rule and dot rule applied to raw pointer samples.
    static InkStroke KeepBoardPoints(const InkStroke& samples);
};

}  // namespace recognizer
