#pragma once
#include <string>
#include <string_view>

#include "engine/render/PixelImage.h"

namespace engine {

// White pictures made in code, tinted when drawn: soft discs for strokes and particles,
// stars and sparkles, grainy stamps for crayon and chalk, and rounded panel corners.
class ProceduralTextures {
public:
    static constexpr int kEdgeLevels = 8;
    // Disc whose edge fades over a share of its radius: level 0 is crisp, the last is all fade.
    static float EdgeFeather(int level);
    // The level whose feather is at least `feather` (a share of the radius).
    static int EdgeLevelFor(float feather);
    static std::string CircleName(int edgeLevel);

    // Names: "circle/N", "star", "sparkle", "grain", "chalk", "watercolor", "heart".
    static bool IsKnown(std::string_view name);
    // Each named picture is made once a process (the same every time) and copied from then on:
    // a renderer that let it go makes it again in no time. Safe from any thread.
    static PixelImage Make(std::string_view name);

    // A square of side 2*radius+2 holding a rounded rectangle's four corners (the middle
    // row and column stretch): the filled shape, or only its outline of the given width.
    static PixelImage RoundedPanel(int radius, int outlineWidth, bool outlineOnly);

private:
    static PixelImage MakeNamed(std::string_view name);
};

}  // namespace engine
