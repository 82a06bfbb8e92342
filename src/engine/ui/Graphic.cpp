/*
 * Scales the graphic's own alpha by its canvas groups' opacity for drawing, while WriteState
 * reports the colour unscaled.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

Color Graphic::EffectiveColor() const {
    return color.WithAlpha(color.a * CanvasGroup::GroupAlpha(gameObject()));
}

void Graphic::WriteState(nlohmann::json& out) const {
    out["color"] = {color.r, color.g, color.b, color.a};
    out["raycastTarget"] = raycastTarget;
}

}  // namespace engine
