#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"

namespace engine {

// A scroll view: dragging moves the content rectangle inside the viewport; released, it
// glides on (inertia, slowed by decelerationRate per second) and, past an edge, springs
// back (Elastic) or stops at it (Clamped). The content must be a direct child of the
// viewport (the scroll view's own object unless set). Motion runs on unscaled time.
// normalizedPosition: 0 shows the content's left/bottom edge, 1 its right/top edge.
class ScrollRect : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void WriteState(nlohmann::json& out) const override;

private:
    Transform* Content() const;
    Transform& Viewport() const;
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // How far the content must move (viewport units) to sit inside the bounds after moving by delta.
    Vec2 OffsetToBounds(Vec2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    void SetContentPosition(Vec2 position);
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    Vec2 lastReported_{-1e9f, -1e9f};
};

}  // namespace engine
