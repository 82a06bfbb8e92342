/*
 * Draws a named render texture over the object's rectangle and reports the texture's name, version
 * and readiness as JSON.
 */
#include "engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

// The name is tested first, so the lookup is not made with an empty one.
bool RawImage::HasPicture() const { return !texture.empty() && !RenderTexture::Named(texture)->empty(); }

void RawImage::Render(DrawContext& context) {
    const Color c = EffectiveColor();
    const Rect rect = transform().rect();
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0 || !HasPicture()) return;
    TextureRef picture = context.renderer().Dynamic(*RenderTexture::Named(texture));
    if (picture) context.DrawQuad(picture, context.ObjectToPixels(transform()), rect, {0, 0, 1, 1}, c);
}

void RawImage::WriteState(nlohmann::json& out) const {
    Graphic::WriteState(out);
    out["texture"] = texture;
    // Written only when a name is set, since the version comes from the looked-up texture.
    if (!texture.empty()) out["version"] = RenderTexture::Named(texture)->version();
    out["hasPicture"] = HasPicture();
}

}  // namespace engine
