#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Anything drawn on a canvas: images, texts, lines. A graphic with raycastTarget set can
// be hit by the pointer (buttons, panels that block touches).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour after the opacity of enclosing canvas groups is applied.
    Color EffectiveColor() const;
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
