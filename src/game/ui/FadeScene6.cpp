/*
 * Scales one cover object evenly to 0 to uncover and to 1 to cover. With obj1 unset there is no
 * tween, and so no callback.
 */
#include "game/ui/FadeScene6.h"

#include "game/core/TaskUtil.h"

void FadeScene6::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    engine::TweenPtr open = ScaleTo(obj1.get(), 0, 0.5f);
    // Replaces the linear ease that ScaleTo has already set.
    if (open) open->SetEase(engine::Ease::OutQuint);
    // The 0.5 s tween plus this 0.25 s delay puts the callback about 0.75 s after the start.
    WhenDone(open, [this, callback] { TaskUtil::Delay(*this, callback, 0.25); });
}

void FadeScene6::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    engine::TweenPtr close = ScaleTo(obj1.get(), 1, 0.5f);
    if (close) close->SetEase(engine::Ease::InCirc);
    WhenDone(close, [callback] { Call(callback); });
}

void FadeScene6::WriteState(nlohmann::json& out) const { out["obj1"] = obj1 ? obj1->name() : std::string(); }
