#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

// Clips everything drawn under this object (its children and their children) to this
// object's rectangle on screen: the viewport of a scroll view. Masks inside masks clip to
// the overlap of their rectangles.
class RectMask2D : public Component {
public:
    // The screen rectangle (pixels, y up) that the masks above an object leave visible;
    // none when no mask is above it.
    static std::optional<Rect> VisibleArea(const GameObject& object);
    // False when a mask above the object hides this screen point (hits outside a scroll view).
    static bool IsVisibleAt(const GameObject& object, Vec2 screenPoint);

    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
