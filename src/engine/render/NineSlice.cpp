/*
 * Lays a four by four grid of points over the rectangle, moves each through the transform and
 * hands the nine cells to the context as one triangle list. Position and texture cuts share an
 * index, so each cell shows its own part of the picture.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawContext.h"

namespace engine {

void NineSlice::Draw(DrawContext& context, TextureRef texture, const Affine2D& m, const Rect& rect, Color color) const {
    // Borders of 30 and 30 in a width of 40 give 40 / 60, so each shrinks to 20 and the middle
    // column has no width. The small floor avoids dividing by zero without borders.
    float fitX = std::min(1.f, rect.width / std::max(border.left + border.right, 1e-6f));
    float fitY = std::min(1.f, rect.height / std::max(border.bottom + border.top, 1e-6f));
    float xs[4] = {rect.x, rect.x + border.left * fitX, rect.x + rect.width - border.right * fitX, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + border.bottom * fitY, rect.y + rect.height - border.top * fitY, rect.y + rect.height};
    // Texture rows run top to bottom, local rows bottom to top.
    float us[4] = {0, uvBorder.left, 1 - uvBorder.right, 1};
    float vs[4] = {1, 1 - uvBorder.bottom, uvBorder.top, 0};
    SDL_Color c = DrawContext::ToSdl(color);
    if (c.a == 0) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(16);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            Vec2 p = m.Apply({xs[i], ys[j]});
            vertices.push_back({{p.x, p.y}, c, {us[i], vs[j]}});
        }
    }
    std::vector<int> indices;
    indices.reserve(54);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            int a = j * 4 + i, b = a + 1, d = a + 4, e = d + 1;
            indices.insert(indices.end(), {a, b, e, a, e, d});
        }
    }
    context.DrawTriangles(texture, vertices, indices);
}

}  // namespace engine
