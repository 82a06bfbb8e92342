/*
 * Runs a panel through opening, idling and closing, with its backdrop and items fading separately
 * from the card's animation. OpenPanel starts the fades and inAnim; its completion sets
 * isCompleteAnimOpen and loops idleAnim. ClosePanel is accepted from then on and plays outAnim,
 * whose completion deactivates the object and calls OnHidden. The title animation replays on its
 * own timer.
 */
#include "game/ui/AnimatedPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "game/core/TaskUtil.h"
#include "game/ui/BackKey.h"

void AnimatedPanel::Update() {
    // A press already taken through BackKey in this frame is ignored, so one press does not act
    // twice.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !BackKey::TakenThisFrame()) OnEscape();
}

void AnimatedPanel::OpenPanel() {
    gameObject().SetActive(true);
    // Its items fade in a moment later: their pictures are made meanwhile, beside the card's.
    engine::RenderPrefetch::Request(gameObject());
    // Must be cleared before Play, which completes at once when there is no animation data and
    // sets it to true.
    isCompleteAnimOpen = false;
    SetItemsOpacity(0);
    // A reveal left from an earlier opening would start fading the items in too early.
    StopRoutine(reveal_);
    reveal_ = StartRoutine(RevealItems());
    StopRoutine(backdrop_);
    backdrop_ = StartRoutine(FadeBackdrop(0, kBackdropOpacity));
    // Listeners are added before the first animation starts, so its completion is not missed.
    Listen();
    if (auto* follower = boneFollowGraphic.get()) follower->SetBone(boneFollow);
    Play(inAnim, false);
    if (auto* title = textSkeletonGraphic.get(); title && title->animationState()) {
        title->animationState()->SetAnimation(0, textIdle2Anim, false);
    }
    OnOpened();
}

// Returns false while the panel is still opening or already closing, so a second call cannot start
// outAnim again.
bool AnimatedPanel::ClosePanel() {
    if (!isCompleteAnimOpen) return false;
    isCompleteAnimOpen = false;
    // Starts from the present opacity, so closing during the backdrop's fade-in causes no jump.
    const float from = background ? background->color.a : kBackdropOpacity;
    StopRoutine(backdrop_);
    backdrop_ = StartRoutine(FadeBackdrop(from, 0));
    Play(outAnim, false);
    return true;
}

void AnimatedPanel::Listen() {
    // Both listeners outlast a closing; adding them at each opening would multiply the reactions.
    if (listening_) return;
    if (auto* graphic = skeletonGraphic.get()) {
        graphic->Initialize(false);
        if (auto* state = graphic->animationState()) {
            state->listeners().onComplete.Add(
                [this](engine::TrackEntry& entry) { OnAnimationComplete(entry.animation().name); });
        }
    }
    if (auto* title = textSkeletonGraphic.get()) {
        title->Initialize(false);
        if (auto* state = title->animationState()) {
            state->listeners().onComplete.Add([this](engine::TrackEntry& entry) {
                if (entry.animation().name == textIdle2Anim) OnTitleComplete();
            });
        }
    }
    listening_ = true;
}

void AnimatedPanel::Play(const std::string& animation, bool loop) {
    auto* graphic = skeletonGraphic.get();
    if (auto* state = graphic ? graphic->animationState() : nullptr) {
        state->SetAnimation(0, animation, loop);
        return;
    }
    // A card without animation data opens and closes at once.
    if (!loop) OnAnimationComplete(animation);
}

void AnimatedPanel::OnAnimationComplete(const std::string& animation) {
    if (animation == inAnim) {
        isCompleteAnimOpen = true;
        Play(idleAnim, true);
    } else if (animation == outAnim) {
        // The items are cleared and the timers stopped before the object is deactivated; OnHidden
        // comes last and finds the panel fully closed.
        SetItemsOpacity(0);
        StopRoutine(reveal_);
        StopRoutine(titleReplay_);
        gameObject().SetActive(false);
        OnHidden();
    }
}

void AnimatedPanel::OnTitleComplete() {
    // Keeps a single replay pending. Each replay completes in turn and schedules the next, until
    // closing stops the timer.
    StopRoutine(titleReplay_);
    titleReplay_ = TaskUtil::Delay(*this, [this] {
        if (auto* title = textSkeletonGraphic.get(); title && title->animationState()) {
            title->animationState()->SetAnimation(0, textIdle2Anim, false);
        }
    }, kTitleReplayDelay);
}

void AnimatedPanel::SetItemsOpacity(float alpha) {
    for (auto& image : listImage) {
        if (image) image->color = image->color.WithAlpha(alpha);
    }
    for (auto& text : listText) {
        if (text) text->color = text->color.WithAlpha(alpha);
    }
    for (auto& skeleton : listSkeleton) {
        if (skeleton) skeleton->color = skeleton->color.WithAlpha(alpha);
    }
}

// Waits first, so the card can appear before its contents; SetItemsOpacity(0) in OpenPanel has
// hidden them until then.
engine::Routine AnimatedPanel::RevealItems() {
    co_await engine::WaitSeconds{kRevealDelay};
    for (auto& image : listImage) {
        if (image) engine::Tweens::DOFade(*image, 1, kRevealSeconds);
    }
    for (auto& text : listText) {
        if (text) engine::Tweens::DOFade(*text, 1, kRevealSeconds);
    }
    for (auto& skeleton : listSkeleton) {
        if (skeleton) engine::Tweens::DOFade(*skeleton, 1, kRevealSeconds);
    }
}

engine::Routine AnimatedPanel::FadeBackdrop(float from, float to) {
    float t = 0;
    while (t < 1) {
        // Progress is capped at 1, so the last step lands exactly on the target. Fading from 0.8
        // to 0, a t of 0.25 gives 0.8 - 0.8 * 0.25 = 0.6.
        t = std::min(1.f, t + static_cast<float>(engine::Time::deltaTime()) / kBackdropSeconds);
        if (background) background->color = background->color.WithAlpha(from + (to - from) * t);
        if (t < 1) co_await engine::NextFrame{};
    }
}

// The lists are reported by size, counting empty references too.
void AnimatedPanel::WriteState(nlohmann::json& out) const {
    out["inAnim"] = inAnim;
    out["idleAnim"] = idleAnim;
    out["outAnim"] = outAnim;
    out["isCompleteAnimOpen"] = isCompleteAnimOpen;
    out["listImage"] = listImage.size();
    out["listText"] = listText.size();
    out["listSkeleton"] = listSkeleton.size();
}
