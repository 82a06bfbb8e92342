/*
 * Turns quads and triangles into submissions to the renderer, in target pixels. DrawQuad maps a
 * local rectangle to four corners and hands them to DrawQuadPixels, which picks the way to draw
 * them: a rectangle at the texture's own size, a stretched rectangle, or two triangles for turned,
 * sheared or mirrored quads. The triangle methods pass their lists on and differ only in the
 * steady flag. Nothing is kept here, so calls reach the renderer in the order they are made.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

Affine2D DrawContext::ObjectToPixels(const Transform& transform) const {
    return spaceToPixels_ * transform.LocalToWorldMatrix();
}

// The lengths of the matrix's two columns are the scales along its axes, so a rotation does not
// change the result; with scales 2 and 3 it is 3.
float DrawContext::PixelsPerUnit(const Affine2D& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
}

SDL_Color DrawContext::ToSdl(Color c) {
    // Clamped before rounding, so values outside 0..1 cannot wrap round in a byte; 0.5 gives
    // 127.5, which rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

uint32_t DrawContext::ToRgb(Color color) {
    const SDL_Color c = ToSdl(color);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

void DrawContext::DrawQuad(TextureRef texture, const Affine2D& m, const Rect& rect, const Rect& uv, Color color,
                           BlendMode blend) {
    // Local space is y up: the rect's top edge is y + height.
    std::array<Vec2, 4> corners = {m.Apply({rect.x, rect.y + rect.height}), m.Apply({rect.x + rect.width, rect.y + rect.height}),
                                   m.Apply({rect.x + rect.width, rect.y}), m.Apply({rect.x, rect.y})};
    DrawQuadPixels(texture, corners, uv, color, blend);
}

void DrawContext::DrawQuadPixels(TextureRef texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color,
                                 BlendMode blend) {
    SDL_Color c = ToSdl(color);
    // Tested after rounding: an alpha under half of 1/255 counts as invisible and submits nothing.
    if (c.a == 0) return;
    // Upright rectangles drawn pixel for pixel (or plain) go through the blitter, many times
    // faster than triangles in software; a texture part within a pixel of its drawn size counts.
    bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y && corners[0].x == corners[3].x &&
                   corners[1].x == corners[2].x && corners[1].x > corners[0].x && corners[3].y > corners[0].y;
    if (upright) {
        SDL_FRect target{corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y};
        if (!texture) {
            renderer_.SubmitRect(texture, {}, target, c, blend);
            return;
        }
        // The size of the texture part in texels; a mirrored uv makes it negative, and the quad
        // falls through to the triangles.
        float sw = uv.width * texture.width, sh = uv.height * texture.height;
        if (sw > 0 && sh > 0 && std::fabs(target.w - sw) <= 1.01f && std::fabs(target.h - sh) <= 1.01f) {
            SDL_Rect source{int(std::lround(uv.x * texture.width)), int(std::lround(uv.y * texture.height)),
                            int(std::lround(sw)), int(std::lround(sh))};
            // The target takes the source's whole size round the same centre: 100.5 wide at x 10
            // with 100 texels becomes 100 wide at round(10.25) = 10.
            target = {std::round(target.x + (target.w - source.w) / 2), std::round(target.y + (target.h - source.h) / 2),
                      float(source.w), float(source.h)};
            renderer_.SubmitRect(texture, source, target, c, blend);
            return;
        }
        // Scaled but upright, with the texture the right way round: a stretched blit, which
        // samples as the triangles would (nearest in software) at a fraction of their cost.
        if (sw > 0 && sh > 0) {
            // A part under half a texel would round to an empty source, so at least one texel is
            // taken.
            SDL_Rect source{int(std::lround(uv.x * texture.width)), int(std::lround(uv.y * texture.height)),
                            std::max(1, int(std::lround(sw))), std::max(1, int(std::lround(sh)))};
            renderer_.SubmitRect(texture, source, target, c, blend);
            return;
        }
    }
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, c, {u0, v0}},
                       {{corners[1].x, corners[1].y}, c, {u1, v0}},
                       {{corners[2].x, corners[2].y}, c, {u1, v1}},
                       {{corners[3].x, corners[3].y}, c, {u0, v1}}};
    // Both triangles share the diagonal from top-left to bottom-right.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer_.Submit(texture, v, 4, kIndices, 6, blend);
}

void DrawContext::DrawTriangles(TextureRef texture, const std::vector<SDL_Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    renderer_.Submit(texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()), blend);
}

void DrawContext::DrawSteadyTriangles(TextureRef texture, const std::vector<SDL_Vertex>& vertices,
                                      const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    renderer_.Submit(texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()), blend,
                     /*steady=*/true);
}

}  // namespace engine
