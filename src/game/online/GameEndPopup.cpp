/*
 * Takes the end popup through three animations, each started when the one before completes, and
 * then on to the next screen. OnOpen resets the state, subscribes to the skeleton and plays the
 * first; OnAnimationComplete chooses what follows by the name of the animation that ended.
 * Continue cuts the chain short, and leaving_ lets only the first of the two ways load a screen.
 */
#include "game/online/GameEndPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "game/core/MenuNavigation.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/online/GameController.h"

void GameEndPopup::OnOpen() {
    gameObject().SetActive(true);
    leaving_ = false;
    landed_ = false;
    SetTextOpacity(0, 0);
    OnOpening();
    Listen();
    // The texts have one pending change at a time; a delay left from an earlier opening must not
    // act on this one.
    StopRoutine(texts_);
    texts_ = TaskUtil::Delay(*this, [this] { SetTextOpacity(1, kTextsInSeconds); }, kTextsInDelay);
    Play(inAnim);
}

// Subscribes once however often the popup opens, as a second listener would report each completion
// twice. If the graphic is not ready, listening_ stays false and the next opening tries again.
void GameEndPopup::Listen() {
    if (listening_) return;
    engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    if (!graphic || !graphic->Initialize(false) || !graphic->animationState()) return;
    graphic->animationState()->listeners().onComplete.Add(
        [this](engine::TrackEntry& entry) { OnAnimationComplete(entry.animation().name); });
    listening_ = true;
}

void GameEndPopup::Play(const std::string& animation) {
    phase_ = animation;
    engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    if (auto* state = graphic ? graphic->animationState() : nullptr) {
        state->SetAnimation(0, animation, false);
        return;
    }
    // A card without animation data goes straight on.
    OnAnimationComplete(animation);
}

// Without animation state Play calls straight back here, so in, idle and out pass within one call
// and end in Leave.
void GameEndPopup::OnAnimationComplete(const std::string& animation) {
    if (leaving_) return;
    if (animation == inAnim) {
        landed_ = true;
        Play(idleAnim);
    } else if (animation == idleAnim) {
        StopRoutine(texts_);
        texts_ = TaskUtil::Delay(*this, [this] { SetTextOpacity(0, 0); }, kTextsOutDelay);
        Play(outAnim);
    } else if (animation == outAnim) {
        Leave();
    }
}

void GameEndPopup::SetTextOpacity(float alpha, float seconds) {
    for (auto& text : listText) {
        if (!text) continue;
        // With no duration the opacity is set at once, otherwise it is faded there.
        if (seconds <= 0) text->color = text->color.WithAlpha(alpha);
        else engine::Tweens::DOFade(*text, alpha, seconds);
    }
}

void GameEndPopup::Continue() {
    if (!landed_) return;
    StopRoutine(texts_);
    Leave();
}

void GameEndPopup::Leave() {
    if (leaving_) return;
    leaving_ = true;
    phase_ = "done";
    // The result screen; a build without it ends the game on the menu.
    auto load = [] {
        if (engine::SceneManager::Exists(SectionSettings::GameOver)) engine::SceneManager::LoadScene(SectionSettings::GameOver);
        else MenuNavigation::ReturnToMainMenu();
    };
    if (GameController* controller = GameController::instance()) controller->FadeScene(load);
    else load();
}

void GameEndPopup::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Continue();
}

void GameEndPopup::WriteState(nlohmann::json& out) const {
    out["phase"] = phase_;
    out["leaving"] = leaving_;
    out["landed"] = landed_;
    out["inAnim"] = inAnim;
    out["idleAnim"] = idleAnim;
    out["outAnim"] = outAnim;
}
