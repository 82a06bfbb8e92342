/*
 * Runs two animations in an endless chain of completion callbacks. PlayFirst leads to
 * PlaySecondLater, whose routine waits and plays the second, and the end of that one calls
 * PlayFirst again. The callbacks and the routine check playing_ before going on, so Stop breaks
 * the chain at whichever link it has reached.
 */
#include "game/economy/GiftAttention.h"

#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/economy/GiftAnim.h"

void GiftAttention::Play() {
    // Cancels a pending pause and clears the track, so calling Play twice restarts the chain
    // instead of running two.
    Stop();
    playing_ = true;
    PlayFirst();
}

void GiftAttention::Stop() {
    playing_ = false;
    StopRoutine(pause_);
    GiftAnim::Stop(skeletonGraphic.get());
}

void GiftAttention::PlayFirst() {
    engine::Ref<GiftAttention> self(this);
    GiftAnim::Play(skeletonGraphic.get(), firstAnim, false, [self] {
        if (GiftAttention* attention = self.get(); attention && attention->playing_) attention->PlaySecondLater();
    });
}

void GiftAttention::PlaySecondLater() {
    StopRoutine(pause_);
    pause_ = StartRoutine(SecondAfterPause());
}

engine::Routine GiftAttention::SecondAfterPause() {
    co_await engine::WaitSeconds{kPause};
    if (!playing_) co_return;
    Follow(bone1Name);
    // The component may be destroyed before the animation completes; the Ref then reads as none.
    engine::Ref<GiftAttention> self(this);
    GiftAnim::Play(skeletonGraphic.get(), secondAnim, false, [self] {
        GiftAttention* attention = self.get();
        if (!attention || !attention->playing_) return;
        attention->Follow(attention->bone2Name);
        attention->PlayFirst();
    });
}

void GiftAttention::Follow(const std::string& bone) {
    if (engine::BoneFollower* follower = boneFollower.get()) follower->SetBone(bone);
}

void GiftAttention::WriteState(nlohmann::json& out) const {
    out["firstAnim"] = firstAnim;
    out["secondAnim"] = secondAnim;
    out["bone1Name"] = bone1Name;
    out["bone2Name"] = bone2Name;
    out["playing"] = playing_;
    out["boneName"] = boneFollower ? boneFollower->boneName : std::string();
}
