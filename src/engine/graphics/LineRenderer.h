#pragma once
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/graphics/ColorGradient.h"
#include "engine/graphics/LineMesh.h"
#include "engine/graphics/PenStyle.h"
#include "engine/math/Color.h"
#include "engine/render/Renderable.h"

namespace engine {

// A thick line with round joins and caps, drawn in a pen style: in the world (the drawing
// board) or on a canvas. Points come one at a time as the finger moves; each new point
// adds only its own segment's geometry.
class LineRenderer : public Component, public Renderable {
public:
    Color color = Color::Black();  // the pen colour, used by layers that follow it
    // True: points are in the world (or canvas) space; false: in this object's own space.
    bool useWorldSpace = true;
    int sortingOrder = 0;
    float minPointDistance = 0;  // closer points are dropped
    unsigned randomSeed = 1;     // stamps' scatter and jitter
    // Width over the line's length (0 start, 1 end), applied when drawn; empty keeps the width.
    FloatCurve widthCurve;

    float width() const { return width_; }
    void SetWidth(float width);
    const PenStyle& style() const { return *style_; }
    void SetStyle(std::shared_ptr<const PenStyle> style);

    // False when the point was dropped as too close to the previous one.
    bool AddPoint(Vec2 point, float widthFactor = 1);
    void SetPoints(const std::vector<Vec2>& points);
    void Clear();
    int positionCount() const { return int(points_.size()); }
    Vec2 GetPosition(int index) const { return points_[size_t(index)]; }
    const std::vector<Vec2>& points() const { return points_; }
    float length() const { return distances_.empty() ? 0.f : distances_.back(); }
    // Vertices and triangles held for the line, for tests and benchmarks.
    size_t vertexCount() const;
    size_t triangleCount() const;

    void Render(DrawContext& context) override;
    int SortingOrder() const override { return sortingOrder; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Rebuild();
    Color LayerColor(const PenLayer& layer, const LineVertex& v, float total, double time) const;
    float Taper(const PenLayer& layer, float distance, float total) const;
    void DrawLayer(DrawContext& context, const Affine2D& m, const PenLayer& layer, const LineMesh& mesh);

    float width_ = 0.1f;
    float groupAlpha_ = 1;
    std::shared_ptr<const PenStyle> style_ = std::make_shared<const PenStyle>(PenStyle::Solid());
    std::vector<Vec2> points_;
    std::vector<float> widthFactors_;
    std::vector<float> distances_;
    std::vector<LineMesh> meshes_;  // one per layer of the style
    std::vector<LineVertex> endVertices_;
    std::vector<int> endIndices_;
    std::vector<SDL_Vertex> drawVertices_;
    std::vector<int> drawIndices_;
};

}  // namespace engine
