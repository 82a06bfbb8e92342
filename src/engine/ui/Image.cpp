#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

constexpr Rect kFullUv{0, 0, 1, 1};

// Pixels per local unit along each axis of m.
Vec2 AxisScale(const Affine2D& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// The largest rectangle of the sprite's proportions inside rect, centred.
Rect FitAspect(const Rect& rect, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float aspect = native.x / native.y;
    Rect fitted = rect;
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x += (rect.width - fitted.width) / 2;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y += (rect.height - fitted.height) / 2;
    }
    return fitted;
}

// Texture coordinates (y down) of a point of rect.
SDL_FPoint UvOf(const Rect& rect, Vec2 p) {
    return {(p.x - rect.x) / rect.width, 1 - (p.y - rect.y) / rect.height};
}

// Where a ray from the centre of rect leaves it.
Vec2 RayExit(const Rect& rect, Vec2 direction) {
    Vec2 c = rect.center();
    float tx = std::fabs(direction.x) > 1e-6f ? (rect.width / 2) / std::fabs(direction.x) : 1e9f;
    float ty = std::fabs(direction.y) > 1e-6f ? (rect.height / 2) / std::fabs(direction.y) : 1e9f;
    return c + direction * std::min(tx, ty);
}

// An upright panel in whole pixels: four corner pictures drawn 1:1 and plain rectangles
// between them, which the software renderer blits instead of filling triangles.
bool DrawUprightPanel(DrawContext& context, const Affine2D& m, const Rect& rect, int radius, int outline, Color fill,
                      Color line) {
    if (std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || m.a <= 0 || m.d >= 0) return false;
    Vec2 topLeft = m.Apply({rect.x, rect.y + rect.height}), bottomRight = m.Apply({rect.x + rect.width, rect.y});
    float x0 = std::round(topLeft.x), y0 = std::round(topLeft.y), x1 = std::round(bottomRight.x), y1 = std::round(bottomRight.y);
    float w = x1 - x0, h = y1 - y0, o = float(outline);
    // A pill (the corner half the height) keeps its round ends a pixel smaller, so that its
    // corner pictures of radius + 1 pixels still fit side by side.
    radius = std::min(radius, int(std::min(w, h)) / 2 - 1);
    if (radius < 1) return false;
    float k = float(radius + 1);
    auto plain = [&](float x, float y, float rw, float rh, Color c) {
        if (rw > 0 && rh > 0) context.DrawQuadPixels({}, {Vec2{x, y}, Vec2{x + rw, y}, Vec2{x + rw, y + rh}, Vec2{x, y + rh}}, {0, 0, 1, 1}, c);
    };
    // The corners' pictures are made in their colour and drawn untinted: a copy blits several
    // times faster in software than a picture tinted as it is drawn.
    auto corners = [&](int outlinePixels, Color c) {
        TextureRef texture = context.renderer().RoundedPanel(radius, outlinePixels, outlinePixels > 0, DrawContext::ToRgb(c));
        const Vec2 at[4] = {{x0, y0}, {x1 - k, y0}, {x0, y1 - k}, {x1 - k, y1 - k}};
        const Rect part[4] = {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
        for (int i = 0; i < 4; ++i) {
            Vec2 p = at[i];
            context.DrawQuadPixels(texture, {p, p + Vec2{k, 0}, p + Vec2{k, k}, p + Vec2{0, k}}, part[i],
                                   Color::White().WithAlpha(c.a));
        }
    };
    // Faded out, its corners are still asked for ahead (as a faded picture is).
    const bool ahead = context.askingForFaded();
    if (fill.a > 0 || ahead) {
        corners(0, fill);
        plain(x0, y0 + k, w, h - 2 * k, fill);
        plain(x0 + k, y0, w - 2 * k, k, fill);
        plain(x0 + k, y1 - k, w - 2 * k, k, fill);
    }
    if (outline > 0 && (line.a > 0 || ahead)) {
        corners(outline, line);
        plain(x0 + k, y0, w - 2 * k, o, line);
        plain(x0 + k, y1 - o, w - 2 * k, o, line);
        plain(x0, y0 + k, o, h - 2 * k, line);
        plain(x1 - o, y0 + k, o, h - 2 * k, line);
    }
    return true;
}

}  // namespace

Vec2 Image::NativeSize() const {
    auto file = ImageRasterizer::Resolve(sprite);
    return file.empty() ? Vec2{} : ImageRasterizer::NativeSize(file);
}

void Image::SetNativeSize() {
    Vec2 size = NativeSize();
    if (size.x <= 0 || size.y <= 0) return;
    Transform& t = transform();
    t.SetAnchors(t.anchorMin(), t.anchorMin());
    t.SetSizeDelta(size);
}

TextureRef Image::SpriteTexture(DrawContext& context, const Affine2D& m, const Rect& rect) const {
    if (sprite.empty()) return {};
    auto file = ImageRasterizer::Resolve(sprite);
    Vec2 scale = AxisScale(m);
    return context.renderer().Sprite(file, int(std::ceil(rect.width * scale.x)), int(std::ceil(rect.height * scale.y)));
}

void Image::Render(DrawContext& context) {
    Color c = EffectiveColor();
    Rect rect = transform().rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    Affine2D m = context.ObjectToPixels(transform());
    // Faded out now, but about to fade in: its picture is asked for all the same.
    const bool shown = c.a > 0 || context.askingForFaded();
    switch (type) {
        case Type::Simple: if (shown) DrawSimple(context, m, rect, c); break;
        case Type::Sliced: if (shown) DrawSliced(context, m, rect, c); break;
        case Type::RoundedPanel: DrawRoundedPanel(context, m, rect, c); break;
        case Type::Filled:
            if (!shown || fillAmount <= 0) break;
            if (fillMethod == FillMethod::Radial360) DrawRadial(context, m, rect, c);
            else DrawFilled(context, m, rect, c);
            break;
    }
}

void Image::DrawSimple(DrawContext& context, const Affine2D& m, Rect rect, Color color) {
    if (preserveAspect && !sprite.empty()) rect = FitAspect(rect, NativeSize());
    TextureRef texture = SpriteTexture(context, m, rect);
    if (!sprite.empty() && !texture) return;
    context.DrawQuad(texture, m, rect, kFullUv, color);
}

void Image::DrawSliced(DrawContext& context, const Affine2D& m, const Rect& rect, Color color) {
    Vec2 native = NativeSize();
    TextureRef texture = SpriteTexture(context, m, rect);
    if (!texture || native.x <= 0 || native.y <= 0) {
        DrawSimple(context, m, rect, color);
        return;
    }
    NineSlice slice;
    slice.border = {border.left, border.bottom, border.right, border.top};
    slice.uvBorder = {border.left / native.x, border.bottom / native.y, border.right / native.x, border.top / native.y};
    slice.Draw(context, texture, m, rect, color);
}

void Image::DrawRoundedPanel(DrawContext& context, const Affine2D& m, const Rect& rect, Color color) {
    float ppu = DrawContext::PixelsPerUnit(m);
    float radius = std::clamp(cornerRadius, 0.f, std::min(rect.width, rect.height) / 2);
    int radiusPx = std::max(1, int(std::lround(radius * ppu)));
    int outlinePx = int(std::lround(outlineWidth * ppu));
    Color outline = outlineColor.WithAlpha(outlineColor.a * CanvasGroup::GroupAlpha(gameObject()));
    if (DrawUprightPanel(context, m, rect, radiusPx, outlinePx, color, outline)) return;
    // The texture holds four corners of radiusPx + 1 pixels each; the middle line stretches.
    NineSlice slice;
    float edge = (radiusPx + 1) / ppu;
    slice.border = {edge, edge, edge, edge};
    slice.uvBorder = {0.5f, 0.5f, 0.5f, 0.5f};
    const bool ahead = context.askingForFaded();
    if (color.a > 0 || ahead) slice.Draw(context, context.renderer().RoundedPanel(radiusPx, 0, false), m, rect, color);
    if (outlinePx > 0 && (outline.a > 0 || ahead)) {
        slice.Draw(context, context.renderer().RoundedPanel(radiusPx, outlinePx, true), m, rect, outline);
    }
}

void Image::DrawFilled(DrawContext& context, const Affine2D& m, const Rect& rect, Color color) {
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    Rect part = rect, uv = kFullUv;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * amount;
        uv.width = amount;
        if (fillOrigin == 1) { part.x = rect.x + rect.width - part.width; uv.x = 1 - amount; }
    } else {
        part.height = rect.height * amount;
        uv.height = amount;
        if (fillOrigin == 1) part.y = rect.y + rect.height - part.height;
        else uv.y = 1 - amount;
    }
    TextureRef texture = SpriteTexture(context, m, rect);
    if (!sprite.empty() && !texture) return;
    context.DrawQuad(texture, m, part, uv, color);
}

void Image::DrawRadial(DrawContext& context, const Affine2D& m, const Rect& rect, Color color) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    static constexpr float kOriginAngles[4] = {-kTau / 4, 0, kTau / 4, kTau / 2};  // bottom, right, top, left
    float start = kOriginAngles[std::clamp(fillOrigin, 0, 3)];
    float direction = fillClockwise ? -1.f : 1.f;  // y is up: clockwise turns to smaller angles
    float sweep = amount * kTau;
    Vec2 center = rect.center();
    auto at = [&](float offset) {
        float angle = start + direction * offset;
        return RayExit(rect, {std::cos(angle), std::sin(angle)});
    };
    TextureRef texture = SpriteTexture(context, m, rect);
    if (!sprite.empty() && !texture) return;

    // Each whole quarter the wedge has swept is an upright quarter of the picture, which the
    // blitter copies; only the quarter being swept is made of triangles.
    constexpr float kQuarter = kTau / 4;
    const int wholeQuarters = std::min(4, int((sweep + 1e-5f) / kQuarter));
    for (int q = 0; q < wholeQuarters; ++q) {
        const Vec2 a = at(q * kQuarter), b = at((q + 1) * kQuarter);
        const Vec2 low{std::min({center.x, a.x, b.x}), std::min({center.y, a.y, b.y})};
        const Vec2 high{std::max({center.x, a.x, b.x}), std::max({center.y, a.y, b.y})};
        const Rect quarter{low.x, low.y, high.x - low.x, high.y - low.y};
        const SDL_FPoint uvTopLeft = UvOf(rect, {low.x, high.y});
        context.DrawQuad(texture, m, quarter, {uvTopLeft.x, uvTopLeft.y, quarter.width / rect.width, quarter.height / rect.height},
                         color);
    }
    const float swept = wholeQuarters * kQuarter;
    if (sweep - swept <= 1e-5f) return;

    // The rest of the wedge's outline along the rectangle: its start ray, the corners it passes, its end ray.
    std::vector<std::pair<float, Vec2>> boundary;
    boundary.push_back({swept, at(swept)});
    for (Vec2 corner : {rect.min(), Vec2{rect.x + rect.width, rect.y}, rect.max(), Vec2{rect.x, rect.y + rect.height}}) {
        Vec2 d = corner - center;
        float offset = std::fmod(direction * (std::atan2(d.y, d.x) - start) + 2 * kTau, kTau);
        if (offset > swept && offset < sweep) boundary.push_back({offset, corner});
    }
    boundary.push_back({sweep, at(sweep)});
    std::sort(boundary.begin(), boundary.end(), [](auto& a, auto& b) { return a.first < b.first; });

    SDL_Color c = DrawContext::ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto add = [&](Vec2 local) {
        Vec2 p = m.Apply(local);
        vertices.push_back({{p.x, p.y}, c, UvOf(rect, local)});
    };
    add(center);
    for (auto& [offset, point] : boundary) add(point);
    for (int i = 1; i + 1 < int(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    context.DrawTriangles(texture, vertices, indices);
}

void Image::WriteState(nlohmann::json& out) const {
    Graphic::WriteState(out);
    out["sprite"] = sprite;
    out["fillAmount"] = fillAmount;
}

}  // namespace engine
