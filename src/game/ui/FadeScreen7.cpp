/*
 * Wipes its own object between vertical scales 0 and 1 in 0.35 s, with the animation flag refusing
 * another cover until an uncover finishes. After each tween the pivot is chosen again from index.
 */
#include "game/ui/FadeScreen7.h"

#include "engine/core/Transform.h"
#include "game/ui/RectPivot.h"

void FadeScreen7::Start() {
    if (!rectTransform) rectTransform = &transform();
    pivot = rectTransform->pivot();
}

void FadeScreen7::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    WhenDone(ScaleYTo(&gameObject(), 0, 0.35f), [this, callback] {
        animation = false;
        // Uses index before the increment: at index 0 the uncover leaves pivot y at 0, and the
        // next cover, completing at index 1, moves it to 1.
        PivotForNextWipe();
        ++index;
        Call(callback);
    });
}

void FadeScreen7::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    if (animation) return;
    animation = true;
    WhenDone(ScaleYTo(&gameObject(), 1, 0.35f), [this, callback] {
        PivotForNextWipe();
        Call(callback);
    });
}

void FadeScreen7::SetPivot(float x, float y) {
    RectPivot::Set(rectTransform ? *rectTransform : transform(), {x, y});
}

void FadeScreen7::WriteState(nlohmann::json& out) const {
    out["rectTransform"] = rectTransform ? rectTransform->gameObject().name() : std::string();
    out["pivot"] = {pivot.x, pivot.y};
    out["index"] = index;
    out["animation"] = animation;
}
