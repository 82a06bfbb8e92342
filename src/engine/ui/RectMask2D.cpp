/*
 * Works out which part of the screen an object may appear in by walking up its ancestors and
 * intersecting the rectangles of their active masks.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Rect Overlap(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size zero, not a negative one: x spans 0 to 100 and 150 to
    // 200 give max(0, 100 - 150) = 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

std::optional<Rect> RectMask2D::VisibleArea(const GameObject& object) {
    std::optional<Rect> area;
    // Starts at the parent, so a mask does not clip its own object.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        auto* mask = t->gameObject().GetComponent<RectMask2D>();
        if (!mask || !mask->enabled() || !t->gameObject().activeInHierarchy()) continue;
        Rect r = Canvas::ScreenRect(*t);
        area = area ? Overlap(*area, r) : r;
    }
    return area;
}

bool RectMask2D::IsVisibleAt(const GameObject& object, Vec2 screenPoint) {
    std::optional<Rect> area = VisibleArea(object);
    return !area || area->Contains(screenPoint);
}

void RectMask2D::WriteState(nlohmann::json& out) const {
    Rect r = Canvas::ScreenRect(transform());
    out["clip"] = {r.x, r.y, r.width, r.height};
}

}  // namespace engine
