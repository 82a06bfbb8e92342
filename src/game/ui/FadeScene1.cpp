/*
 * Scales its own object vertically to 0 to uncover and to 1 to cover, each in 0.5 s, and calls
 * back when that tween completes.
 */
#include "game/ui/FadeScene1.h"

#include "engine/core/Transform.h"
#include "game/ui/RectPivot.h"

void FadeScene1::Start() {
    if (!rectTransform) rectTransform = &transform();
    pivot = rectTransform->pivot();
}

void FadeScene1::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    WhenDone(ScaleYTo(&gameObject(), 0, 0.5f), [callback] { Call(callback); });
}

void FadeScene1::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    WhenDone(ScaleYTo(&gameObject(), 1, 0.5f), [callback] { Call(callback); });
}

void FadeScene1::SetPivot(float x, float y) {
    // Falls back to the component's own transform while rectTransform is unset, as it can be
    // before Start. The pivot field is not updated here and keeps the value read in Start.
    RectPivot::Set(rectTransform ? *rectTransform : transform(), {x, y});
}

void FadeScene1::WriteState(nlohmann::json& out) const {
    out["rectTransform"] = rectTransform ? rectTransform->gameObject().name() : std::string();
    out["pivot"] = {pivot.x, pivot.y};
}
