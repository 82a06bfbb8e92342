/*
 * Drives the hint panel through its in, idle and out animations, with separate fades for content
 * and backdrop. OnOpen activates the panel and plays the in animation; its completion sets
 * checkDoneIn and starts the idle loop. Only then does OnClose play the out animation, whose
 * completion starts the hiding. Without an animation state, Play calls the completion handler
 * itself, so the same chain still runs.
 */
#include "game/chapter/PanelHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "game/ui/BackKey.h"

namespace {

void SetOpacity(engine::Graphic& graphic, float alpha) { graphic.color = graphic.color.WithAlpha(alpha); }

}  // namespace

void PanelHint::Awake() {
    if (!skeletonGraphic) skeletonGraphic = gameObject().GetComponentInChildren<engine::SkeletonGraphic>(true);
    // Back asks for the close; the panel itself decides whether it may close yet.
    BackKey::Register(*this, BackKey::HintPanel, [this] {
        if (!IsShown()) return false;
        // The press returns true even when OnClose ignores it because the in animation is still
        // running.
        OnClose();
        return true;
    });
}

void PanelHint::OnOpen() {
    if (isMatchPending && isMatchPending()) return;
    checkDoneIn = false;
    gameObject().SetActive(true);
    // The content fades in a moment later: its pictures are made meanwhile.
    engine::RenderPrefetch::Request(gameObject());
    if (onShown) onShown();
    StartRoutine(RevealContent());
    // An older fade must stop first, or two routines would write the backdrop's alpha in the same
    // frames.
    StopRoutine(backdrop_);
    backdrop_ = StartRoutine(FadeBackdrop(0, kBackdropOpacity));
    // The listener is added once per panel. A second one would handle each completion twice and
    // start the hiding twice. The flag is set only after a state was found, so a later opening can
    // try again.
    if (auto* graphic = skeletonGraphic.get(); graphic && !listening_) {
        graphic->Initialize(false);
        if (auto* state = graphic->animationState()) {
            state->listeners().onComplete.Add(
                [this](engine::TrackEntry& entry) { OnAnimationComplete(entry.animation().name); });
            listening_ = true;
        }
    }
    Play(inAnm, false);
}

void PanelHint::OnClose() {
    if (!checkDoneIn) return;
    Play(outAnm, false);
    // Clearing the flag makes a second close during the out animation do nothing, so onClosing
    // runs once per opening.
    checkDoneIn = false;
    if (onClosing) onClosing();
    // Starting from the current alpha avoids a jump when the backdrop has not finished fading in.
    const float from = background ? background->color.a : kBackdropOpacity;
    StopRoutine(backdrop_);
    backdrop_ = StartRoutine(FadeBackdrop(from, 0));
}

void PanelHint::Play(const std::string& animation, bool loop) {
    auto* graphic = skeletonGraphic.get();
    auto* state = graphic ? graphic->animationState() : nullptr;
    if (state) {
        state->SetAnimation(0, animation, loop);
        return;
    }
    // A panel without animation data appears and leaves at once.
    if (!loop) OnAnimationComplete(animation);
}

void PanelHint::OnAnimationComplete(const std::string& animation) {
    if (animation == inAnm) {
        checkDoneIn = true;
        Play(idleAnm, true);
    } else if (animation == outAnm) {
        StartRoutine(HideAfterOut());
    }
}

engine::Routine PanelHint::RevealContent() {
    co_await engine::WaitSeconds{0.1};
    for (auto& image : listImage) {
        if (!image) continue;
        image->SetNativeSize();
        engine::Tweens::DOFade(*image, 1, 0.1f);
    }
    for (auto& text : listText) {
        if (text) engine::Tweens::DOFade(*text, 1, 0.1f);
    }
}

engine::Routine PanelHint::FadeBackdrop(float from, float to) {
    constexpr float kSeconds = 0.2f;
    float t = 0;
    while (t < 1) {
        // A frame of 0.05 s adds 0.25 to t, so a fade from 0 to about 0.784 shows about 0.196
        // after it. The clamp makes the last step land exactly on `to`.
        t = std::min(1.f, t + static_cast<float>(engine::Time::deltaTime()) / kSeconds);
        if (background) SetOpacity(*background, from + (to - from) * t);
        if (t < 1) co_await engine::NextFrame{};
    }
}

engine::Routine PanelHint::HideAfterOut() {
    co_await engine::WaitSeconds{0.1};
    // Content goes back to zero alpha so that the next RevealContent has something to fade in
    // from.
    for (auto& image : listImage) {
        if (image) SetOpacity(*image, 0);
    }
    for (auto& text : listText) {
        if (text) SetOpacity(*text, 0);
    }
    gameObject().SetActive(false);
    // Runs after deactivation, so IsShown is already false for the callback.
    if (onHidden) onHidden();
}

void PanelHint::WriteState(nlohmann::json& out) const {
    out["inAnm"] = inAnm;
    out["idleAnm"] = idleAnm;
    out["outAnm"] = outAnm;
    out["checkDoneIn"] = checkDoneIn;
    out["listImage"] = listImage.size();
    out["listText"] = listText.size();
}
