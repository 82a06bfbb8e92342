#pragma once
#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/TextureRef.h"

namespace engine {

class DrawContext;

// A picture cut in three by three: corners keep their size, edges stretch one way, the
// middle both ways. Borders larger than the rectangle shrink to fit it.
struct NineSlice {
    struct Edges {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Edges border;    // in the local units of the drawn rectangle
    Edges uvBorder;  // share of the texture on each side

    void Draw(DrawContext& context, TextureRef texture, const Affine2D& m, const Rect& rect, Color color) const;
};

}  // namespace engine
