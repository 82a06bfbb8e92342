#pragma once

#include <string>

#include "recognizer/InkPoint.h"

// One input line of doodle-atlas-recognize: {"drawing": [[[x...], [y...]], ...]}
// with canvas coordinates (y down, any scale; an optional third list of
// timestamps per stroke is ignored), turned into board strokes: the board's
// world space has y up, so canvas (x, y) becomes world (x, -y).
class DrawingLine {
public:
    // Empty string on success, else what is wrong with the line.
    static std::string Parse(const std::string& line, recognizer::InkStrokes& worldStrokes);
};
