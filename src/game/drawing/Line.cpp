/*
 * Collects the points of one stroke and keeps the line renderer in step with them, refusing points
 * while the pointer is over the UI. The UI test casts a ray through the event system at a screen
 * point and looks for a hit on the layer "UI".
 */
#include "game/drawing/Line.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using engine::Input;
using engine::Vec2;

void Line::Awake() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
}

void Line::UpdateLine(Vec2 position) {
    // Made before the UI test, so a stroke whose points were refused there writes an empty list,
    // not null.
    if (!points) points.emplace();
    SetPoint(position);
}

void Line::SetPoint(Vec2 point) {
    if (IsPointerOverUIElement()) return;
    if (!points) points.emplace();
    points->push_back(point);
    engine::LineRenderer* renderer = lineRenderer.get();
    if (!renderer) return;
    // The renderer keeps its first points and takes the new one as its last.
    const int count = static_cast<int>(points->size());
    if (renderer->positionCount() == count - 1) {
        renderer->AddPoint(point);
        return;
    }
    // With 5 points collected and 2 rendered, the 2 are kept, default points fill up to 4 and the
    // new one is the fifth. With 1 collected and 1 rendered, nothing is kept and the new point
    // replaces the rendered one.
    std::vector<Vec2> kept(renderer->points().begin(),
                           renderer->points().begin() + std::min(renderer->positionCount(), count - 1));
    kept.resize(static_cast<size_t>(count - 1));
    kept.push_back(point);
    renderer->SetPoints(kept);
}

bool Line::IsPointerOverUIElement(const std::vector<engine::RaycastResult>& results) {
    for (const engine::RaycastResult& hit : results) {
        if (const engine::GameObject* object = hit.gameObject.get(); object && object->layer() == "UI")
            return true;
    }
    return false;
}

bool Line::IsPointerOverUIElement() {
    Vec2 pointer{Input::mousePosition().x, Input::mousePosition().y};
    if (Input::touchCount() == 1) pointer = Input::GetTouch(0).position;
    return IsOverUILayer(pointer);
}

bool Line::IsOverUILayer(Vec2 screenPoint) {
    return IsPointerOverUIElement(engine::EventSystem::RaycastAll(screenPoint));
}

void Line::WriteState(nlohmann::json& out) const {
    if (!points) {
        out["points"] = nullptr;
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Vec2& p : *points) list.push_back({p.x, p.y});
    out["points"] = std::move(list);
}
