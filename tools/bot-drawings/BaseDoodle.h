#pragma once
#include <string>
#include <vector>

struct DoodlePoint {
    double x = 0;
    double y = 0;
};

using DoodlePath = std::vector<DoodlePoint>;

// One stroke of a base doodle as its author drew it, already traced into points.
struct BaseStroke {
    DoodlePath points;
    bool optional = false;  // a small detail that some players leave out
};

// A word's hand-made doodle on a 256 x 256 card, y growing downwards.
struct BaseDoodle {
    std::string word;
    std::vector<BaseStroke> strokes;
};
