#pragma once

namespace engine {

class DrawContext;

// Something the renderer draws: images, texts, sprites, lines, particles, skeletons.
// Components inherit it next to Component; the renderer finds them by walking the scene.
class Renderable {
public:
    virtual ~Renderable() = default;
    // Draws through the context, whose matrix maps the object's space (world units, or
    // canvas pixels for UI objects) to target pixels.
    virtual void Render(DrawContext& context) = 0;
    // Order among world-space objects of the same sorting layer (lower first).
    virtual int SortingOrder() const { return 0; }
};

}  // namespace engine
