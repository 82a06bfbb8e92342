#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Renderable.h"

namespace engine {

// A picture in the world (not on a canvas): drawn at its own size, 100 pixels to the unit,
// centred on the object, through the main camera.
class SpriteRenderer : public Component, public Renderable {
public:
    static constexpr float kPixelsPerUnit = 100;

    std::string sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;

    // Size in world units (the sprite's pixels / 100); zero without a sprite.
    Vec2 size() const;

    void Render(DrawContext& context) override;
    int SortingOrder() const override { return sortingOrder; }
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
