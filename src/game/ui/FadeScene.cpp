/*
 * Holds what the screen transitions share: the switch sound, and helpers that variants chain from
 * ScaleYTo or ScaleTo through WhenDone to Call. A missing object yields a null tween, on which
 * WhenDone drops its continuation, so the caller's callback does not run.
 */
#include "game/ui/FadeScene.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/sound/SoundController.h"

void FadeScene::Awake() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

// Plays the sound only and leaves the callback uncalled; a variant that calls this version must
// run the callback itself.
void FadeScene::StartFadeScene(FadeCallback) {
    if (auto* sound = SoundController::instance()) sound->PlaySfxIsExist(sound->UI_SCREENSWITCH);
}

void FadeScene::EndFadeScene(FadeCallback) {
    if (auto* sound = SoundController::instance()) sound->PlaySfxIsExist(sound->UI_SCREENSWITCH);
}

void FadeScene::Call(const FadeCallback& callback) {
    if (callback) callback();
}

engine::TweenPtr FadeScene::ScaleYTo(engine::GameObject* object, float end, float seconds) {
    if (!object) return nullptr;
    return engine::Tweens::DOScaleY(object->transform(), end, seconds)->SetEase(engine::Ease::Linear)->SetLink(this);
}

engine::TweenPtr FadeScene::ScaleTo(engine::GameObject* object, float end, float seconds) {
    if (!object) return nullptr;
    return engine::Tweens::DOScale(object->transform(), end, seconds)->SetEase(engine::Ease::Linear)->SetLink(this);
}

void FadeScene::WhenDone(const engine::TweenPtr& tween, std::function<void()> then) {
    if (tween) tween->OnComplete(std::move(then));
}
