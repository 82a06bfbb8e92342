/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. A pointer
 * position becomes a fraction along the drag area and then a value. Every change of value, also
 * one caused by a new range or whole-number mode, goes through Set, which clamps, stores, updates
 * the visuals and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
float& AxisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::Awake() { UpdateVisuals(); }

void Slider::Start() { UpdateVisuals(); }

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    // Fits the value to the new range: 8 in a range of 0 to 5 becomes 5, and listeners hear of it.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(min_ + (max_ - min_) * std::clamp(normalized, 0.f, 1.f)); }

float Slider::Clamp(float value) const {
    // The range may run backwards, but std::clamp needs its bounds in order. With min 10 and max
    // 0, a value of 10 still has normalized value 0.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float clamped = std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamp(value);
    // Compared after clamping and rounding, so with whole numbers a drag from 3.2 to 3.4 stays at
    // 3 and notifies no one.
    bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

int Slider::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Axis();
    if (GameObject* fill = fillRect.get()) {
        Transform& t = fill->transform();
        Vec2 lo = t.anchorMin(), hi = t.anchorMax();
        // At 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed. The other axis
        // keeps its anchors.
        AxisRef(lo, axis) = Reversed() ? 1 - n : 0;
        AxisRef(hi, axis) = Reversed() ? 1 : n;
        t.SetAnchors(lo, hi);
    }
    if (GameObject* handle = handleRect.get()) {
        Transform& t = handle->transform();
        Vec2 lo = t.anchorMin(), hi = t.anchorMax();
        AxisRef(lo, axis) = AxisRef(hi, axis) = Reversed() ? 1 - n : n;
        t.SetAnchors(lo, hi);
    }
}

Transform& Slider::DragArea() const {
    // Anchors are fractions of the parent's rectangle, so measuring the pointer there puts the
    // handle under it.
    if (GameObject* handle = handleRect.get(); handle && handle->transform().parent()) return *handle->transform().parent();
    if (GameObject* fill = fillRect.get(); fill && fill->transform().parent()) return *fill->transform().parent();
    return transform();
}

void Slider::SetFromPointer(Vec2 screenPosition) {
    Transform& area = DragArea();
    Rect r = area.rect();
    int axis = Axis();
    float length = AxisOf(r.size(), axis);
    if (length <= 0) return;
    Vec2 local = area.InverseTransformPoint(screenPosition);
    float n = std::clamp((AxisOf(local, axis) - AxisOf(r.min(), axis)) / length, 0.f, 1.f);
    // In an area from -50 to 50, a pointer at 25 gives 0.75, or 0.25 when reversed.
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    if (interactable) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (interactable) SetFromPointer(event.position);
}

void Slider::WriteState(nlohmann::json& out) const {
    out["value"] = value_;
    out["minValue"] = min_;
    out["maxValue"] = max_;
    out["normalizedValue"] = normalizedValue();
    out["wholeNumbers"] = wholeNumbers_;
    out["interactable"] = interactable;
}

}  // namespace engine
