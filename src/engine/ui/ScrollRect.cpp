/*
 * Moves a content rectangle inside a viewport by dragging, gliding and springing, and maps its
 * place to a normalized position per axis. The drag handlers place the content while the pointer
 * holds it. LateUpdate moves it after release and, during a drag with inertia on, measures the
 * velocity the glide will start from. Both ask OffsetToBounds how far a proposed move overshoots,
 * then write through SetContentPosition, which keeps disabled axes still. LateUpdate also tells
 * listeners about a changed position, whichever code moved the content.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
float& AxisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Resistance felt when dragging past an edge: grows with the overshoot, never past the view size.
float Rubber(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, an overshoot of 40 gives (1 - 1 / 1.22) * 100, about 18.
    float pulled = (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize;
    return overshoot < 0 ? -pulled : pulled;
}

// One step of a critically damped spring from current towards target; updates velocity.
float SpringToward(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the frame is, so a slow frame
    // cannot make the spring blow up.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

constexpr float kStopSpeed = 1;  // viewport units per second below which motion stops
}  // namespace

Transform* ScrollRect::Content() const {
    GameObject* c = content.get();
    return c ? &c->transform() : nullptr;
}

Transform& ScrollRect::Viewport() const {
    GameObject* v = viewport.get();
    return v ? v->transform() : transform();
}

Rect ScrollRect::ViewBounds() const { return Viewport().rect(); }

Rect ScrollRect::ContentBounds() const {
    Transform* c = Content();
    // Missing content counts as filling the view exactly, which makes the normalized position 0.
    if (!c) return ViewBounds();
    Vec3 at = c->localPosition();
    Vec3 scale = c->localScale();
    Rect r = c->rect();
    // The local position is relative to the parent, so this matches ViewBounds only for a direct
    // child of the viewport. Rotation is not considered.
    return {at.x + r.x * scale.x, at.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

Vec2 ScrollRect::OffsetToBounds(Vec2 delta) const {
    Vec2 offset;
    Transform* c = Content();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), bounds = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisEnabled(axis)) continue;
        float lo = Min(bounds, axis) + AxisOf(delta, axis);
        float hi = lo + Size(bounds, axis);
        float excess = Size(view, axis) - Size(bounds, axis);
        // With view 100, content 40 and pivot 1, lo drops by 60 and hi stays: the span becomes as
        // long as the view and fits only with the content at the top or right end.
        if (excess > 0) {
            // Content smaller than the view: it rests where its pivot puts it.
            lo -= excess * AxisOf(c->pivot(), axis);
            hi += excess * (1 - AxisOf(c->pivot(), axis));
        }
        float viewLo = Min(view, axis), viewHi = viewLo + Size(view, axis);
        // Content from 0 to 300 in a view from 0 to 100, moved by 20, has lo = 20 and gets offset
        // -20.
        if (lo > viewLo) AxisRef(offset, axis) = viewLo - lo;
        else if (hi < viewHi) AxisRef(offset, axis) = viewHi - hi;
    }
    return offset;
}

float ScrollRect::NormalizedAlong(int axis) const {
    Rect view = ViewBounds(), bounds = ContentBounds();
    float spare = Size(bounds, axis) - Size(view, axis);
    // Nothing to scroll, so there is no spare length to divide by and the answer is one end or the
    // other.
    if (spare <= 0) return Min(view, axis) > Min(bounds, axis) ? 1.f : 0.f;
    return (Min(view, axis) - Min(bounds, axis)) / spare;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    Transform* c = Content();
    if (!c) return;
    Rect view = ViewBounds(), bounds = ContentBounds();
    // With view minimum 0, sizes 300 and 100 and value 0.25, the content's minimum goes to -50.
    // The value is not clamped, and a disabled axis moves too.
    float wantedMin = Min(view, axis) - value * (Size(bounds, axis) - Size(view, axis));
    float delta = wantedMin - Min(bounds, axis);
    if (std::fabs(delta) <= 0.01f) return;
    Vec2 position = c->anchoredPosition();
    AxisRef(position, axis) += delta;
    c->SetAnchoredPosition(position);
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAlong(0, position.x);
    SetNormalizedAlong(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAlong(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAlong(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }

void ScrollRect::SetContentPosition(Vec2 position) {
    Transform* c = Content();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    c->SetAnchoredPosition(position);
}

void ScrollRect::Start() {
    if (Transform* c = Content()) previousPosition_ = c->anchoredPosition();
    // Counts the starting position as already reported, so LateUpdate stays silent until it
    // changes.
    lastReported_ = normalizedPosition();
}

void ScrollRect::LateUpdate() {
    Transform* c = Content();
    float dt = Time::unscaledDeltaTime();
    // The velocity measurement below divides by dt.
    if (!c || dt <= 0) return;
    Vec2 offset = OffsetToBounds({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = AxisRef(velocity_, axis);
            if (!AxisEnabled(axis)) {
                speed = 0;
            } else if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float& p = AxisRef(position, axis);
                // The target is worked out again from the remaining offset each frame; speed
                // carries the spring's motion over to the next one.
                p = SpringToward(p, p + AxisOf(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < kStopSpeed) speed = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to 135 in one second, however many frames that takes.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < kStopSpeed) speed = 0;
                AxisRef(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the place about to be taken, not the present one, so a fast glide ends on the
            // edge within this frame and loses its speed on that axis.
            Vec2 clamp = OffsetToBounds(position - c->anchoredPosition());
            position += clamp;
            if (clamp.x != 0) velocity_.x = 0;
            if (clamp.y != 0) velocity_.y = 0;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // At 60 frames per second each measurement counts for about a sixth, so one jerky frame
        // does not decide the glide. The cap stops frames over 0.1 s from extrapolating.
        velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.f, dt * 10));
    }
    // Must follow the measurement, which needs the previous frame's place.
    previousPosition_ = c->anchoredPosition();
    Vec2 now = normalizedPosition();
    if (now != lastReported_) {
        lastReported_ = now;
        onValueChanged.Invoke(now);
    }
}

void ScrollRect::OnDisable() {
    // OnDrag then does nothing until another OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnPointerDown(const PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    Transform* c = Content();
    if (!c) return;
    dragging_ = true;
    // OnDrag works from these two starting points and the total pointer travel; adding up steps
    // would apply the rubber resistance to positions already resisted.
    pointerStart_ = Viewport().InverseTransformPoint(event.position);
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    Transform* c = Content();
    if (!dragging_ || !c) return;
    Vec2 pointer = Viewport().InverseTransformPoint(event.position);
    Vec2 position = contentStart_ + (pointer - pointerStart_);
    Vec2 offset = OffsetToBounds(position - c->anchoredPosition());
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            float o = AxisOf(offset, axis);
            // Adding o alone would stop at the edge; subtracting Rubber(o) gives part of the
            // overshoot back. In a view of 100, content dragged 40 past the edge shows about 18
            // past it.
            if (o != 0) AxisRef(position, axis) += o - Rubber(o, Size(view, axis));
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::WriteState(nlohmann::json& out) const {
    Vec2 n = normalizedPosition();
    out["horizontalNormalizedPosition"] = n.x;
    out["verticalNormalizedPosition"] = n.y;
    out["velocity"] = {velocity_.x, velocity_.y};
    out["dragging"] = dragging_;
}

}  // namespace engine
