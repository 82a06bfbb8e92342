#pragma once
#include "engine/render/PixelImage.h"
#include "engine/render/TextLayout.h"

namespace engine {

// Draws a laid-out text into white pictures whose alpha is the glyph coverage, so that
// colour changes only tint the texture. Both pictures have the same size; the glyphs sit
// `outline` pixels in from the edges, leaving room for the outline.
struct TextPictures {
    PixelImage glyphs;
    PixelImage outline;  // empty unless an outline width was asked for
};

class TextRasterizer {
public:
    // alignX places each line in the text's width: 0 left, 0.5 centred, 1 right.
    static TextPictures Render(const TextLayout& layout, float alignX, int outline);
};

}  // namespace engine
