#pragma once
#include <string>

#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/render/TextureRef.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A picture on a canvas: an SVG or PNG sprite (tinted by colour) or, without a sprite, a
// plain rectangle. Sliced images keep their borders while the middle stretches; rounded
// panels are drawn in code (no file) with a corner radius, fill and outline; filled images
// show only fillAmount of themselves, for bars and cool-downs.
class Image : public Graphic, public Renderable {
public:
    enum class Type { Simple, Sliced, Filled, RoundedPanel };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where filling starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    std::string sprite;  // resource path under data/, e.g. "UI/coin"
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    Border border;            // sliced: sprite pixels kept unstretched on each side
    float cornerRadius = 24;  // rounded panel, reference pixels
    float outlineWidth = 0;   // rounded panel, reference pixels; 0 draws no outline
    Color outlineColor = Color::Black();

    // The sprite's own size in pixels (its drawn size at scale 1); zero without a sprite.
    Vec2 NativeSize() const;
    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    void Render(DrawContext& context) override;
    void WriteState(nlohmann::json& out) const override;

private:
    void DrawSimple(DrawContext& context, const Affine2D& m, Rect rect, Color color);
    void DrawSliced(DrawContext& context, const Affine2D& m, const Rect& rect, Color color);
    void DrawRoundedPanel(DrawContext& context, const Affine2D& m, const Rect& rect, Color color);
    void DrawFilled(DrawContext& context, const Affine2D& m, const Rect& rect, Color color);
    void DrawRadial(DrawContext& context, const Affine2D& m, const Rect& rect, Color color);
    TextureRef SpriteTexture(DrawContext& context, const Affine2D& m, const Rect& rect) const;
};

}  // namespace engine
