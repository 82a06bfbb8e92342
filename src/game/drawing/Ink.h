#pragma once
#include <array>
#include <cstdint>
#include <vector>

// One stroke of ink as the recognizer receives it: x, y and timestamp lists of equal length;
// entry i of each is the stroke's i-th sample.
using InkStroke = std::array<std::vector<std::int32_t>, 3>;
// The drawing: strokes in the order they were drawn.
using Ink = std::vector<InkStroke>;

// Positions of the three lists inside a stroke.
enum InkList : std::size_t { InkX = 0, InkY = 1, InkTime = 2 };
