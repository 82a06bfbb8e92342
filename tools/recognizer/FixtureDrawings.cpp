/*
 * Builds ten named drawings in code, so their shapes and order are the same on each run. Arc
 * samples ellipses and Polyline takes corners as given; All combines their strokes with a star and
 * sun rays computed from angles. Coordinates stay unrounded doubles, so a caller that needs whole
 * pixels has to round them.
 */
#include "FixtureDrawings.h"

#include <cmath>
#include <numbers>

namespace trainer {
namespace {

using recognizer::InkPoint;
using recognizer::InkStroke;
using recognizer::InkStrokes;

// Angles are in degrees and, with y down, grow clockwise on the screen. Both ends are included,
// which gives steps + 1 points: from -90 to 270 the stroke starts at the top and closes on itself.
InkStroke Arc(double cx, double cy, double rx, double ry, double from, double to, int steps) {
    InkStroke points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180.0;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

InkStroke Polyline(std::initializer_list<InkPoint> corners) { return InkStroke(corners); }

}  // namespace

std::vector<std::pair<std::string, InkStrokes>> FixtureDrawings::All() {
    std::vector<std::pair<std::string, InkStrokes>> all;
    all.push_back({"circle", {Arc(300, 300, 120, 120, -90, 270, 48)}});
    all.push_back({"square", {Polyline({{100, 100}, {400, 100}, {400, 400}, {100, 400}, {100, 100}})}});
    all.push_back({"triangle", {Polyline({{250, 80}, {420, 380}, {80, 380}, {250, 80}})}});
    all.push_back({"line", {Polyline({{60, 300}, {540, 300}})}});
    InkStroke star;
    // Steps of 144 degrees visit every second tip of a pentagon; five of them make 720 degrees, so
    // the sixth point closes the star at its top.
    for (int i = 0; i <= 5; ++i) {
        const double a = (-90.0 + 144.0 * i) * std::numbers::pi / 180.0;
        star.push_back({300 + 200 * std::cos(a), 300 + 200 * std::sin(a)});
    }
    all.push_back({"star", {star}});
    all.push_back({"house", {Polyline({{100, 250}, {100, 500}, {400, 500}, {400, 250}, {100, 250}}),
                             Polyline({{80, 260}, {250, 90}, {420, 260}}),
                             Polyline({{220, 500}, {220, 400}, {280, 400}, {280, 500}})}});
    all.push_back({"smiley face", {Arc(300, 300, 200, 200, -90, 270, 48), Arc(230, 240, 12, 12, 0, 360, 8),
                              Arc(370, 240, 12, 12, 0, 360, 8), Arc(300, 320, 110, 80, 20, 160, 16)}});
    all.push_back({"zigzag", {Polyline({{50, 300}, {120, 200}, {190, 300}, {260, 200}, {330, 300}, {400, 200}})}});
    all.push_back({"sun", [] {
                       InkStrokes sun{Arc(300, 300, 80, 80, 0, 360, 32)};
                       for (int i = 0; i < 8; ++i) {
                           const double a = i * std::numbers::pi / 4;
                           // One two-point stroke per ray, from radius 110 to 170, which leaves a
                           // gap of 30 pixels around the disc of radius 80.
                           sun.push_back({{300 + 110 * std::cos(a), 300 + 110 * std::sin(a)},
                                          {300 + 170 * std::cos(a), 300 + 170 * std::sin(a)}});
                       }
                       return sun;
                   }()});
    all.push_back({"dot", {Polyline({{200, 200}, {201, 200}})}});
    return all;
}

}  // namespace trainer
