#pragma once
#include <vector>

#include "BaseDoodle.h"
#include "SeededRandom.h"
#include "StoredDrawing.h"

// Turns a base doodle into drawings that look made by different people: other stroke order
// and direction, a shaky hand, other proportions and slant, ends that stop short or run on,
// details left out or gone over again, more or fewer points.
class DoodleVariator {
public:
    // One person's drawing of the word, from one of its ways of drawing it.
    static StoredDrawing Vary(const std::vector<BaseDoodle>& ways, SeededRandom& random);
    // The first way as drawn by a steady hand: the demonstration drawer's drawing.
    static StoredDrawing Clean(const std::vector<BaseDoodle>& ways);
};
