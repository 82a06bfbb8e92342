/*
 * Turns pointer events into clicks and press feedback. The handlers change pressed_ and hovered_,
 * state() derives the state from them and interactable_, and ShowPress and ShowTint head for the
 * scale or colour of that state. The flags must therefore be changed before either of the two is
 * called.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Indexed by the integer value of State, so the order must match the enum.
constexpr const char* kStateNames[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
}  // namespace

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Button::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Ends a press that is under way; the later OnPointerUp then finds pressed_ false and does
    // nothing.
    if (!value && pressed_) {
        pressed_ = false;
        ShowPress(false);
    }
    ShowTint(false);
}

Button::State Button::state() const {
    if (!interactable_) return State::Disabled;
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    if (onAnyClick) onAnyClick();
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    // While feedback runs, the current scale is a passing value. Read at 0.95 on a quick second
    // press, it would become the new rest scale, and the button would shrink a little with each
    // press.
    if (!scaleFeedback_ || !scaleFeedback_->IsActive()) restScale_ = transform().localScale();
    pressed_ = true;
    ShowPress(false);
    ShowTint(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    ShowPress(false);
    ShowTint(false);
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

// A held press shows only while the pointer is over the button: sliding off lets go of
// the look (and of the click), sliding back shows it again.
void Button::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    // When the pointer was not over the button before, EventSystem sends the down before the
    // enter, so the pressed look first appears here.
    if (pressed_) ShowPress(false);
    ShowTint(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    if (pressed_) ShowPress(false);
    ShowTint(false);
}

void Button::OnDisable() {
    hovered_ = false;
    if (pressed_) {
        pressed_ = false;
        // Restores the rest scale at once, so a button switched off during a press does not stay
        // shrunk.
        ShowPress(true);
    }
    ShowTint(true);
}

Color Button::TintFor(State s) const {
    switch (s) {
        case State::Normal: return normalColor;
        case State::Highlighted: return highlightedColor;
        case State::Pressed: return pressedColor;
        case State::Disabled: return disabledColor;
    }
    return normalColor;
}

void Button::ShowPress(bool instant) {
    if (transition != Transition::Scale) return;
    // The old tween must go first, or two tweens would write the scale in the same frames.
    if (scaleFeedback_) scaleFeedback_->Kill();
    scaleFeedback_.reset();
    Vec3 goal = state() == State::Pressed ? restScale_ * pressedScale : restScale_;
    if (instant || feedbackDuration <= 0) transform().SetLocalScale(goal);
    else scaleFeedback_ = Tweens::DOScale(transform(), goal, feedbackDuration)->SetUpdate(true);
}

void Button::ShowTint(bool instant) {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    // The base is read once, before the first tint, so tints do not pile up: 0.78 applied twice
    // would give about 0.61.
    if (!baseColorRead_) {
        baseColor_ = targetGraphic->color;
        baseColorRead_ = true;
    }
    if (tintFeedback_) tintFeedback_->Kill();
    tintFeedback_.reset();
    Color goal = baseColor_ * TintFor(state());
    if (instant || feedbackDuration <= 0) targetGraphic->color = goal;
    else tintFeedback_ = Tweens::DOColor(*targetGraphic, goal, feedbackDuration)->SetUpdate(true);
}

void Button::WriteState(nlohmann::json& out) const {
    out["interactable"] = interactable_;
    out["state"] = kStateNames[static_cast<int>(state())];
    out["listeners"] = onClick.listenerCount();
}

}  // namespace engine
