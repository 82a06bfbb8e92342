/*
 * Keeps a line's points, width factors and running distances in three parallel arrays, and grows
 * one LineMesh per style layer from them. A new point is appended to each mesh, while a new width
 * or style replays the stored points into fresh meshes. Tapers, colours and pixel positions are
 * worked out from the meshes at draw time, so changing the colour or the width curve needs no
 * rebuild. Layers are drawn in the style's order, so later ones land on top.
 */
#include "engine/graphics/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Edges fade over at least this many pixels so that bands look smooth at any size.
constexpr float kSmoothEdgePixels = 1.2f;
}  // namespace

// The floor keeps the divisions by width_ in Taper and LayerColor finite. The meshes take the
// width when constructed, hence the rebuild.
void LineRenderer::SetWidth(float width) {
    width_ = std::max(width, 1e-6f);
    Rebuild();
}

// A null style falls back to the solid one, so style_ can be dereferenced without a check
// elsewhere.
void LineRenderer::SetStyle(std::shared_ptr<const PenStyle> style) {
    style_ = style ? std::move(style) : std::make_shared<const PenStyle>(PenStyle::Solid());
    Rebuild();
}

bool LineRenderer::AddPoint(Vec2 point, float widthFactor) {
    float step = points_.empty() ? 0.f : Vec2::Distance(points_.back(), point);
    // The first point is accepted whatever minPointDistance is. Later steps are measured from the
    // last kept point, so with a minimum of 0.5 two moves of 0.3 in one direction drop the first
    // and keep the second. A repeated point is dropped even when the minimum is 0, as it would
    // give a segment no direction.
    if (!points_.empty() && (step <= 1e-9f || step < minPointDistance)) return false;
    // Must come before the point is stored: Rebuild replays the stored points, and the loop below
    // would then append this one twice.
    if (meshes_.size() != style_->layers.size()) Rebuild();
    float distance = length() + step;
    points_.push_back(point);
    widthFactors_.push_back(widthFactor);
    distances_.push_back(distance);
    for (LineMesh& mesh : meshes_) mesh.Append(point, widthFactor, distance);
    return true;
}

void LineRenderer::SetPoints(const std::vector<Vec2>& points) {
    Clear();
    for (Vec2 p : points) AddPoint(p);
}

// With the arrays empty, Rebuild leaves one empty mesh per layer.
void LineRenderer::Clear() {
    points_.clear();
    widthFactors_.clear();
    distances_.clear();
    Rebuild();
}

void LineRenderer::Rebuild() {
    meshes_.clear();
    for (size_t i = 0; i < style_->layers.size(); ++i) {
        // The seed depends only on randomSeed and the layer's index, so each rebuild starts a
        // layer from the same seed. A changed randomSeed takes effect here, not before.
        meshes_.emplace_back(style_->layers[i], width_, randomSeed + unsigned(i) * 7919u);
    }
    for (size_t i = 0; i < points_.size(); ++i) {
        for (LineMesh& mesh : meshes_) mesh.Append(points_[i], widthFactors_[i], distances_[i]);
    }
}

// Counts stored geometry only; the open end is made afresh for each draw and is left out.
size_t LineRenderer::vertexCount() const {
    size_t n = 0;
    for (const LineMesh& mesh : meshes_) n += mesh.vertices().size();
    return n;
}

size_t LineRenderer::triangleCount() const {
    size_t n = 0;
    for (const LineMesh& mesh : meshes_) n += mesh.indices().size() / 3;
    return n;
}

// Ramp lengths are in line widths: taperStart 4 at width 0.5 covers 2 units, giving 0.15 at the
// start, 0.575 after 1 unit and 1 after 2. On a short line the smaller ramp wins.
float LineRenderer::Taper(const PenLayer& layer, float distance, float total) const {
    float taper = 1;
    if (layer.taperStart > 0) taper = std::min(taper, 0.15f + 0.85f * distance / (layer.taperStart * width_));
    if (layer.taperEnd > 0) taper = std::min(taper, 0.15f + 0.85f * (total - distance) / (layer.taperEnd * width_));
    float curve = widthCurve.keys.empty() ? 1.f : widthCurve.Evaluate(total > 0 ? distance / total : 0);
    return std::max(taper * curve, 0.f);
}

Color LineRenderer::LayerColor(const PenLayer& layer, const LineVertex& v, float total, double time) const {
    Color c;
    switch (layer.colorMode) {
        case PenLayer::ColorMode::Pen: c = Color::Lerp(color, Color::White().WithAlpha(color.a), layer.lighten); break;
        case PenLayer::ColorMode::Fixed: c = layer.color.WithAlpha(layer.color.a * color.a); break;
        case PenLayer::ColorMode::Rainbow: {
            // Hue grows by 1 for every hueSpacing line widths travelled; the floor avoids a
            // division by zero.
            float hue = v.distance / (std::max(layer.hueSpacing, 0.01f) * width_) + float(time) * layer.hueSpeed +
                        v.phase * layer.hueJitter;
            c = ColorGradient::FromHsv(hue, 0.75f, 1).WithAlpha(color.a);
            break;
        }
        case PenLayer::ColorMode::Gradient: {
            // A repeat of 5 at width 0.2 restarts the gradient every unit, so distance 2.25 reads
            // it at 0.25. Without a repeat it spans the whole line, and its colours slide as the
            // line grows.
            float t = layer.gradientRepeat > 0 ? std::fmod(v.distance / (layer.gradientRepeat * width_), 1.f)
                                               : (total > 0 ? v.distance / total : 0.f);
            Color g = layer.gradient.Evaluate(t);
            c = g.WithAlpha(g.a * color.a);
            break;
        }
    }
    float alpha = layer.alpha * v.alpha * groupAlpha_;
    if (layer.twinkle > 0) {
        // Swings between 0.1 and 1, so a twinkling vertex dims without vanishing.
        alpha *= 0.55f + 0.45f * std::sin(2 * std::numbers::pi_v<float> * (float(time) * layer.twinkle + v.phase));
    }
    return c.WithAlpha(c.a * alpha);
}

void LineRenderer::DrawLayer(DrawContext& context, const Affine2D& m, const PenLayer& layer, const LineMesh& mesh) {
    float ppu = DrawContext::PixelsPerUnit(m);
    TextureRef texture;
    if (layer.kind == PenLayer::Kind::Stroke) {
        float halfPixels = std::max(width_ * layer.width * ppu / 2, 0.5f);
        // The fade is a share of the half width. A band 10 pixels wide has a half of 5, so the
        // fade is at least 0.24; at 100 pixels the minimum is 0.024 and softness usually decides.
        float feather = std::max(layer.softness, kSmoothEdgePixels / halfPixels);
        texture = context.renderer().Procedural(ProceduralTextures::CircleName(ProceduralTextures::EdgeLevelFor(feather)));
    } else if (ProceduralTextures::IsKnown(layer.texture)) {
        texture = context.renderer().Procedural(layer.texture);
    } else {
        int size = std::max(1, int(width_ * layer.width * ppu));
        texture = context.renderer().Sprite(ImageRasterizer::Resolve(layer.texture), size, size);
    }
    endVertices_.clear();
    endIndices_.clear();
    mesh.AppendOpenEnd(endVertices_, endIndices_);

    float total = length();
    double time = context.time();
    drawVertices_.clear();
    drawIndices_.clear();
    drawVertices_.reserve(mesh.vertices().size() + endVertices_.size());
    // One colour serves the whole layer when nothing varies it from vertex to vertex, which saves
    // a LayerColor call for each.
    bool constantColor = layer.colorMode == PenLayer::ColorMode::Pen && layer.twinkle <= 0 && layer.alphaJitter <= 0;
    SDL_Color fixed = DrawContext::ToSdl(LayerColor(layer, LineVertex{}, total, time));
    bool tapered = layer.taperStart > 0 || layer.taperEnd > 0 || !widthCurve.keys.empty();
    auto emit = [&](const LineVertex& v) {
        float taper = tapered ? Taper(layer, v.distance, total) : 1.f;
        Vec2 p = m.Apply(v.point + v.shift + v.axis * taper);
        SDL_Color c = constantColor ? fixed : DrawContext::ToSdl(LayerColor(layer, v, total, time));
        drawVertices_.push_back({{p.x, p.y}, c, {v.u, v.v}});
    };
    for (const LineVertex& v : mesh.vertices()) emit(v);
    for (const LineVertex& v : endVertices_) emit(v);
    drawIndices_ = mesh.indices();
    // The open end's indices count from its own first vertex, so they are moved past the mesh's
    // vertices, which were emitted first.
    int base = int(mesh.vertices().size());
    for (int i : endIndices_) drawIndices_.push_back(base + i);
    context.DrawSteadyTriangles(texture, drawVertices_, drawIndices_, layer.blend);
}

void LineRenderer::Render(DrawContext& context) {
    if (points_.empty() || color.a <= 0) return;
    if (meshes_.size() != style_->layers.size()) Rebuild();
    Affine2D m = useWorldSpace ? context.spaceToPixels() : context.ObjectToPixels(transform());
    // On a canvas the line fades with the canvas groups above it, as images do.
    groupAlpha_ = CanvasGroup::GroupAlpha(gameObject());
    // LayerColor reads groupAlpha_, so it has to be set before any layer is drawn.
    if (groupAlpha_ <= 0) return;
    for (size_t i = 0; i < meshes_.size(); ++i) DrawLayer(context, m, style_->layers[i], meshes_[i]);
}

void LineRenderer::WriteState(nlohmann::json& out) const {
    out["positionCount"] = positionCount();
    out["width"] = width_;
    out["style"] = style_->name;
    out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace engine
