/*
 * Draws a sprite centred on its object, asking the renderer for a texture that matches its size in
 * target pixels.
 */
#include "engine/ui/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/Renderer.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
    auto file = ImageRasterizer::Resolve(sprite);
    return file.empty() ? Vec2{} : ImageRasterizer::NativeSize(file) / kPixelsPerUnit;
}

void SpriteRenderer::Render(DrawContext& context) {
    Vec2 s = size();
    // A fully transparent sprite still goes on when the context asks for faded ones.
    if (s.x <= 0 || s.y <= 0 || (color.a <= 0 && !context.askingForFaded())) return;
    Affine2D m = context.ObjectToPixels(transform());
    float ppu = DrawContext::PixelsPerUnit(m);
    // A sprite 2 units wide at 50 pixels per unit asks for 100 pixels; fractions round up.
    TextureRef texture = context.renderer().Sprite(ImageRasterizer::Resolve(sprite), int(std::ceil(s.x * ppu)),
                                                   int(std::ceil(s.y * ppu)));
    if (!texture) return;
    // A flip starts at the far edge with a negative extent, so u runs from 1 to 0.
    Rect uv{flipX ? 1.f : 0.f, flipY ? 1.f : 0.f, flipX ? -1.f : 1.f, flipY ? -1.f : 1.f};
    context.DrawQuad(texture, m, {-s.x / 2, -s.y / 2, s.x, s.y}, uv, color);
}

void SpriteRenderer::WriteState(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["sortingOrder"] = sortingOrder;
}

}  // namespace engine
