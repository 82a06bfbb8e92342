#pragma once

#include <string>
#include <utility>
#include <vector>

#include "recognizer/InkPoint.h"

namespace trainer {

// Small hand-built drawings (canvas pixels, y down) whose answers the tests
// pin down: simple shapes a player might draw in the first levels.
class FixtureDrawings {
public:
    static std::vector<std::pair<std::string, recognizer::InkStrokes>> All();
};

}  // namespace trainer
