#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/TextureRef.h"

namespace engine {

class Renderer;
class Transform;

// What a Renderable draws with during one frame: the matrix from its space to target
// pixels (x right, y down) and the renderer's textures and draw calls.
class DrawContext {
public:
    // What a pass that only asks for pictures asks for.
    enum class Ahead { Nothing, Shown, ShownAndFaded };

    DrawContext(Renderer& renderer, const Affine2D& spaceToPixels, double time, Ahead ahead = Ahead::Nothing)
        : renderer_(renderer), spaceToPixels_(spaceToPixels), time_(time), ahead_(ahead) {}

    Renderer& renderer() const { return renderer_; }
    // From the space of the object's parent chain (world units, or canvas pixels) to target pixels.
    const Affine2D& spaceToPixels() const { return spaceToPixels_; }
    // From the object's own space to target pixels.
    Affine2D ObjectToPixels(const Transform& transform) const;
    // Game time of the frame, for effects that move with time.
    double time() const { return time_; }
    // A pass that only asks for the pictures of objects about to be drawn: nothing is drawn.
    bool prefetching() const { return ahead_ != Ahead::Nothing; }
    // Objects shown soon (hidden or faded out now): a component asks for its pictures whatever
    // its opacity. A new scene asks only for what it shows.
    bool askingForFaded() const { return ahead_ == Ahead::ShownAndFaded; }

    // Target pixels per unit of a space mapped by m (the larger axis scale).
    static float PixelsPerUnit(const Affine2D& m);
    static SDL_Color ToSdl(Color color);
    // The colour as 0xRRGGBB bytes, as ToSdl rounds them.
    static uint32_t ToRgb(Color color);

    // A textured (or, without texture, plain) quad: rect in the local space of m, uv in 0..1 (y down).
    void DrawQuad(TextureRef texture, const Affine2D& m, const Rect& rect, const Rect& uv, Color color,
                  BlendMode blend = BlendMode::Normal);
    // A quad with corners given in target pixels: top-left, top-right, bottom-right, bottom-left.
    void DrawQuadPixels(TextureRef texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color,
                        BlendMode blend = BlendMode::Normal);
    void DrawTriangles(TextureRef texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Normal);
    // Triangles that often stay the same from frame to frame (a line's layer): the software
    // renderer copies them from a picture of them while they do.
    void DrawSteadyTriangles(TextureRef texture, const std::vector<SDL_Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend);

private:
    Renderer& renderer_;
    Affine2D spaceToPixels_;
    double time_;
    Ahead ahead_;
};

}  // namespace engine
