/*
 * Drives one animated pointer through the tutorial steps by means of tweens and delayed routines.
 * ShowStep places and fades in the pointer, and step 1 then moves on to its second phase by
 * itself. FinishStep hides the pointer and stores the step as done. The steps share the pointer
 * and the routine handles, so showing or hiding cancels whatever is still pending.
 */
#include "game/chapter/TutorialController.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/core/TaskUtil.h"

namespace {

using engine::Tweens;

constexpr float kFadeOutSeconds = 0.5f;
constexpr double kSecondPhaseDelay = 0.5;
constexpr float kSecondPhaseFadeSeconds = 1;

}  // namespace

TutorialController* TutorialController::instance() { return engine::SingleInstance<TutorialController>::Get(); }

void TutorialController::Awake() { ComponentSlot<TutorialSteps>::Register(this, *this); }

void TutorialController::Start() {
    registered_ = engine::SingleInstance<TutorialController>::Register(this, engine::InstancePolicy::FirstWins);
    // Has to come before step 1 is shown, as it cancels pending routines and deactivates the
    // pointer.
    HidePointer();
    if (SectionSettings::CurrentLevel() == 0) ShowTutorialLevel1();
}

void TutorialController::OnDestroy() {
    ComponentSlot<TutorialSteps>::Unregister(this);
    // An instance that lost the registration must not unregister, as the entry belongs to another
    // one.
    if (registered_) engine::SingleInstance<TutorialController>::Unregister(this);
}

// Returns a reference, so that ShowStep can set the flag through it; a step other than 1 or 2 maps
// to the third flag.
bool& TutorialController::Shown(int step) {
    return step == 1 ? isShowLevel1 : step == 2 ? isShowLevel2 : isShowLevel3;
}

void TutorialController::ShowTutorialLevel1() {
    ShowStep(1);
}

void TutorialController::ShowStep(int step) {
    if (SectionSettings::ReadBool(FlagKey(step)) || Shown(step) || !currentAnim) return;
    // A second phase left over from step 1 would otherwise carry the pointer off to that step's
    // anchor.
    StopPending();
    engine::SkeletonGraphic& pointer = *currentAnim;
    pointer.gameObject().SetActive(true);
    Tweens::Kill(pointer);
    // Starts transparent; the fade begins after 0.25 seconds and takes 0.5, so the pointer is
    // fully visible at 0.75.
    pointer.color = pointer.color.WithAlpha(0);
    engine::Ref<engine::SkeletonGraphic> ref = currentAnim;
    fadeIn_ = TaskUtil::Delay(*this, [ref] { if (ref) Tweens::DOFade(*ref, 1, kFadeInSeconds); }, kFadeInDelay);
    PlaceAt(step == 1 ? TransParentLevel1 : step == 2 ? TransParentLevel2 : TransParentLevel3);
    // Has to follow PlaceAt, which sets the scale to 0.8 on each axis and would undo the
    // mirroring.
    if (step == 3) pointer.transform().SetLocalScale({-1, 1, 1});
    if (auto* state = pointer.animationState()) state->SetAnimation(0, step == 1 ? "circle" : "click", true);
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx("TutorialNotification");
    // FinishStep ignores a step until this is set, and the flag stays set afterwards, which keeps
    // the step from showing again in this scene.
    Shown(step) = true;
    if (step == 1) {
        secondPhase_ = TaskUtil::Delay(*this, [this] { StartSecondPhase(); }, kFirstPhaseSeconds);
    }
}

// After the circling, the pointer fades out and comes back drawing a stroke at the second anchor.
void TutorialController::StartSecondPhase() {
    if (!currentAnim) return;
    Tweens::DOFade(*currentAnim, 0, kFadeOutSeconds);
    // Each stage keeps its handle in secondPhase_, so StopPending reaches whichever is waiting.
    // Counted from ShowStep, circling lasts until 4 seconds, the fade-out until 4.5, and the
    // stroke starts at 5.
    secondPhase_ = TaskUtil::Delay(*this, [this] {
        secondPhase_ = TaskUtil::Delay(*this, [this] {
            if (!currentAnim) return;
            Tweens::DOFade(*currentAnim, 1, kSecondPhaseFadeSeconds);
            PlaceAt(TransParentLevel1_1);
            if (auto* state = currentAnim->animationState()) state->SetAnimation(0, "line", true);
        }, kSecondPhaseDelay);
    }, kFadeOutSeconds);
}

void TutorialController::PlaceAt(const engine::Ref<engine::GameObject>& anchor) {
    if (!currentAnim) return;
    engine::Transform& pointer = currentAnim->transform();
    // Without an anchor the pointer keeps its place and angle, and only its scale is set.
    if (anchor) {
        pointer.SetPosition(anchor->transform().position());
        pointer.SetRotation(anchor->transform().rotation());
    }
    pointer.SetLocalScale({kPointerScale, kPointerScale, kPointerScale});
}

void TutorialController::FinishStep(int step) {
    // Storing the flag of a step that was never shown would keep it from ever appearing.
    if (!Shown(step)) return;
    HidePointer();
    SectionSettings::WriteBool(FlagKey(step), true);
}

void TutorialController::HideTutorialPointer1() {
    // The stored flag is not written, so step 1 can still appear in a later scene.
    if (isShowLevel1) HidePointer();
}

void TutorialController::StopPending() {
    StopRoutine(fadeIn_);
    StopRoutine(secondPhase_);
}

void TutorialController::HidePointer() {
    StopPending();
    if (!currentAnim) return;
    Tweens::Kill(*currentAnim);
    currentAnim->gameObject().SetActive(false);
}

void TutorialController::WriteState(nlohmann::json& out) const {
    out["isShowLevel1"] = isShowLevel1;
    out["isShowLevel2"] = isShowLevel2;
    out["isShowLevel3"] = isShowLevel3;
    if (currentAnim && currentAnim->gameObject().activeSelf()) {
        if (auto* state = currentAnim->animationState(); state && state->GetCurrent(0))
            out["animation"] = state->GetCurrent(0)->animation().name;
    }
}
