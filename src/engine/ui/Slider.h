#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"

namespace engine {

// A value between minValue and maxValue shown by a fill rectangle that stretches with the
// value and a handle placed at it (both through their anchors along the slider's axis).
// Pressing or dragging on the slider sets the value under the pointer.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    bool interactable = true;

    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Awake() override;
    void Start() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void WriteState(nlohmann::json& out) const override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPosition);
    int Axis() const;
    bool Reversed() const;
    Transform& DragArea() const;

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
