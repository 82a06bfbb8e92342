#pragma once
#include <functional>
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine {

class Graphic;

// A pressable control. A click (press and release on the same button, while interactable)
// runs onClick. Feedback while pressed: the button shrinks to pressedScale (Scale), or its
// target graphic is tinted (ColorTint: the graphic's colour before the first tint times the
// state tint). The rest scale is read when a press starts, so scenes may scale buttons freely.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class Transition { None, Scale, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    UiEvent<> onClick;
    Transition transition = Transition::Scale;
    Ref<Graphic> targetGraphic;  // default: the graphic on the button's own object
    float pressedScale = 0.9f;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float feedbackDuration = 0.1f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    State state() const;
    // Runs onClick as a click would (ignored while not interactable or inactive).
    void Click();
    // Runs before every button's onClick (the game's click sound); empty when unset.
    static inline std::function<void()> onAnyClick;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowPress(bool instant);
    void ShowTint(bool instant);
    Color TintFor(State state) const;

    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    Vec3 restScale_{1, 1, 1};
    Color baseColor_ = Color::White();
    bool baseColorRead_ = false;
    TweenPtr scaleFeedback_, tintFeedback_;
};

}  // namespace engine
