#pragma once

#include "recognizer/InkPoint.h"
#include "server/ScreenInk.h"

namespace server {

// Turns the ink a board posted (screen pixels, y growing downward from the
// middle of the screen) back into the board's own world-space strokes (y up),
// as the game's camera maps the screen, and keeps only the points the board
// itself would have rendered. The on-device classifier works on exactly those
// strokes, so both recognition paths see the same drawing.
class BoardInk {
public:
    // Half the camera's visible height in world units: the screen's height
    // spans 19.2 world units whatever its pixel count.
    static constexpr double kCameraHalfHeight = 9.6;

    static recognizer::InkStrokes ToWorld(const InkRequest& request);

    // Screen pixels per world unit for a board of this size.
    static double PixelsPerUnit(const WritingGuide& guide);
};

}  // namespace server
