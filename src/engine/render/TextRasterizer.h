#pragma once
#include "engine/render/PixelImage.h"
#include "engine/render/TextLayout.h"

namespace engine {

// Draws a laid-out text into a white picture whose alpha is the glyph coverage, so that colour
// changes only tint the texture. A label's glyphs and its outline are two pictures of the same
// size; the glyphs sit `outline` pixels in from the edges, leaving room for the outline.
class TextRasterizer {
public:
    // alignX places each line in the text's width: 0 left, 0.5 centred, 1 right. `outlined`:
    // the outline's picture instead of the glyphs'.
    static PixelImage Picture(const TextLayout& layout, float alignX, int outline, bool outlined);
};

}  // namespace engine
