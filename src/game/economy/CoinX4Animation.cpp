/*
 * Runs a two-animation cycle driven by completion events. Start plays the idle animation and
 * registers OnComplete; when idle ends, a routine waits and plays the second idle, and when that
 * ends, idle follows at once. The bubble's follower moves to bone1 with the second idle and back
 * to bone2 with the first.
 */
#include "game/economy/CoinX4Animation.h"

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"

void CoinX4Animation::Start() {
    engine::SkeletonGraphic* graphic = skeletonAnimation.get();
    if (!graphic || !graphic->skeleton() || !graphic->animationState()) return;
    graphic->skeleton()->SetAttachment(dialogSlot, dialogAttackment);
    graphic->animationState()->SetAnimation(0, coinX4IdleAnim, false);
    listener_ = graphic->animationState()->listeners().onComplete.Add(
        [this](engine::TrackEntry& entry) { OnComplete(entry); });
    // Set only once the listener exists, so OnDestroy removes nothing when Start returned early.
    listening_ = true;
}

// The listener captures this component, so it has to be removed before the component goes away.
void CoinX4Animation::OnDestroy() {
    engine::SkeletonGraphic* graphic = skeletonAnimation.get();
    if (listening_ && graphic && graphic->animationState()) {
        graphic->animationState()->listeners().onComplete.Remove(listener_);
    }
    listening_ = false;
}

void CoinX4Animation::OnComplete(engine::TrackEntry& entry) {
    const std::string& finished = entry.animation().name;
    if (finished == coinX4IdleAnim) {
        StartRoutine(PlayIdle1Later());
    } else if (finished == coinX4Idle1Anim) {
        if (engine::SkeletonGraphic* graphic = skeletonAnimation.get()) {
            graphic->animationState()->SetAnimation(0, coinX4IdleAnim, false);
        }
        if (engine::BoneFollower* follower = boneFollower.get()) follower->SetBone(bone2);
    }
}

engine::Routine CoinX4Animation::PlayIdle1Later() {
    co_await engine::WaitSeconds{kPauseSeconds};
    // Both references are looked up again after the wait, since either object may have gone in the
    // meantime.
    if (engine::SkeletonGraphic* graphic = skeletonAnimation.get()) {
        graphic->animationState()->SetAnimation(0, coinX4Idle1Anim, false);
    }
    if (engine::BoneFollower* follower = boneFollower.get()) follower->SetBone(bone1);
}

void CoinX4Animation::WriteState(nlohmann::json& out) const {
    out["listening"] = listening_;
    out["coinX4IdleAnim"] = coinX4IdleAnim;
    out["coinX4Idle1Anim"] = coinX4Idle1Anim;
}
