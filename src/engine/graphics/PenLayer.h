#pragma once
#include <string>

#include "engine/graphics/ColorGradient.h"
#include "engine/render/BlendMode.h"

namespace engine {

// One pass of ink drawn along a line. A pen look stacks a few of them: a neon pen is a
// wide faint glow under a bright core, a double line two thin strokes offset sideways.
// Lengths are in multiples of the line's width.
struct PenLayer {
    enum class Kind { Stroke, Stamps };  // a continuous band, or pictures set along the line
    enum class ColorMode { Pen, Fixed, Rainbow, Gradient };

    Kind kind = Kind::Stroke;
    float width = 1;     // share of the line width
    float offset = 0;    // sideways shift, to the left of the drawing direction
    float alpha = 1;
    float softness = 0;  // 0 crisp edge .. 1 fading from the middle
    BlendMode blend = BlendMode::Normal;

    ColorMode colorMode = ColorMode::Pen;
    Color color = Color::White();  // Fixed
    float lighten = 0;             // Pen: blend toward white
    ColorGradient gradient;        // Gradient: over the line's length (0 start, 1 end)
    float gradientRepeat = 0;      // Gradient: when > 0, repeats every this many widths instead
    float hueSpacing = 8;          // Rainbow: widths per full turn of hue
    float hueSpeed = 0;            // Rainbow: turns per second
    float hueJitter = 0;           // Rainbow: random hue shift per stamp (0..1)

    // Stroke.
    float dashLength = 0;  // 0 draws the band unbroken
    float gapLength = 0;
    float taperStart = 0;  // the band grows to full width over this length
    float taperEnd = 0;    // and thins over this length toward the pen

    // Stamps.
    std::string texture = "circle/3";  // a procedural picture ("star", "grain", ...) or a sprite path
    float spacing = 0.5f;
    float scatter = 0;         // random sideways and along shift
    float sizeJitter = 0;      // 0..1 share of random shrink
    float rotationJitter = 0;  // degrees either way
    float alphaJitter = 0;     // 0..1 share of random fade
    float twinkle = 0;         // brightness pulses per second, each stamp in its own phase

    static PenLayer FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
};

}  // namespace engine
