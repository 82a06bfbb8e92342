/*
 * Keeps a skeleton animation going by chaining: Start subscribes OnComplete and plays the
 * entrance, and each completion then picks the next animation through Play.
 */
#include "game/chapter/HintAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"

void HintAnimation::Start() {
    if (!skeletonGraphic) skeletonGraphic = gameObject().GetComponent<engine::SkeletonGraphic>();
    auto* graphic = skeletonGraphic.get();
    if (!graphic) return;
    graphic->Initialize(false);
    if (auto* state = graphic->animationState()) {
        state->listeners().onComplete.Add([this](engine::TrackEntry& entry) { OnComplete(entry.animation().name); });
    }
    Play(inAnim);
}

void HintAnimation::OnComplete(const std::string& animation) {
    if (animation == inAnim) {
        Play(idleAnim);
    } else if (animation == idleAnim) {
        // Counting starts at 0, so the entrance first returns when the eleventh idle completes.
        // The increment below also follows the reset, so later rounds start from 1 and take ten.
        if (animIndex == 10) {
            animIndex = 0;
            Play(inAnim);
        } else {
            Play(idleAnim);
        }
        ++animIndex;
    }
}

void HintAnimation::Play(const std::string& animation) {
    auto* graphic = skeletonGraphic.get();
    // Played without looping, since OnComplete chooses what follows.
    if (auto* state = graphic ? graphic->animationState() : nullptr) state->SetAnimation(0, animation, false);
}

void HintAnimation::WriteState(nlohmann::json& out) const {
    out["inAnim"] = inAnim;
    out["idleAnim"] = idleAnim;
    out["animIndex"] = animIndex;
}
