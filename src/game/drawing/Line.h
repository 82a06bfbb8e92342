#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/math/Vec2.h"
#include "engine/ui/events/RaycastResult.h"

// One rendered stroke on the web path: the points the finger moved through, in world units.
class Line : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::optional<std::vector<engine::Vec2>> points;  // none until the first point is added

    void UpdateLine(engine::Vec2 position);
    // Adds the point unless the pointer is over the UI; the renderer then ends with it.
    void SetPoint(engine::Vec2 point);

    // Any hit of the ray cast lies on the layer "UI".
    static bool IsPointerOverUIElement(const std::vector<engine::RaycastResult>& results);
    // The pointer (the touch when exactly one is active) is over an object on the layer "UI".
    static bool IsPointerOverUIElement();
    static bool IsOverUILayer(engine::Vec2 screenPoint);

    void Awake() override;
    void WriteState(nlohmann::json& out) const override;
};
