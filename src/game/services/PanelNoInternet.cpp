/*
 * Opens and closes a panel at the pace of its animations: the entrance leads into the looping
 * idle, a button's click animation leads to OnClose, and the exit animation ends in FinishClose,
 * which deactivates the object. The closing_ flag ties the steps together: it is set while the
 * exit plays, makes IsShown false, and is cleared by FinishClose or by a new OnOpen. Animation
 * callbacks hold a Ref and check it, since the panel may be gone when they run.
 */
#include "game/services/PanelNoInternet.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ui/BackKey.h"

namespace {

// Plays an animation once on track 0 and calls back when it completes; at once without one.
void PlayOnce(engine::SkeletonGraphic* graphic, const std::string& animation, std::function<void()> done) {
    engine::AnimationState* state = graphic ? graphic->animationState() : nullptr;
    std::shared_ptr<engine::TrackEntry> entry = state ? state->SetAnimation(0, animation, false) : nullptr;
    // With nothing to play, `done` runs before this returns, so a panel without a skeleton still
    // gets from OnClose to FinishClose.
    if (!entry) {
        if (done) done();
        return;
    }
    if (done) entry->listeners().onComplete.Add([done](engine::TrackEntry&) { done(); });
}

}  // namespace

void PanelNoInternet::Awake() {
    BackKey::Register(*this, BackKey::NoInternet, [this] {
        if (!IsShown()) return false;
        OnClose();
        return true;
    });
}

void PanelNoInternet::OnOpen() {
    // Must be read before the next two lines, which make IsShown true; read later, it would skip
    // the entrance every time.
    const bool alreadyUp = IsShown();
    gameObject().SetActive(true);
    // Calls off a close in progress: FinishClose returns early if the exit animation still
    // completes.
    closing_ = false;
    if (alreadyUp) return;
    SetContentsAlpha(1, kFadeSeconds);
    if (engine::Graphic* backdrop = dim.get()) {
        // A fade still running from an earlier close would go on changing the alpha that is set
        // here.
        engine::Tweens::Kill(*backdrop);
        backdrop->color = backdrop->color.WithAlpha(0);
        engine::Tweens::DOFade(*backdrop, kDimAlpha, kDimSeconds);
    }
    engine::Ref<PanelNoInternet> self(this);
    PlayOnce(skeletonGraphic.get(), inAnim, [self] {
        PanelNoInternet* panel = self.get();
        // If the panel began to close during the entrance, the idle loop would replace the exit
        // animation on track 0, and the exit's completion is what hides the panel.
        if (!panel || panel->closing_) return;
        if (auto* graphic = panel->skeletonGraphic.get(); graphic && graphic->animationState())
            graphic->animationState()->SetAnimation(0, panel->idleAnim, true);
    });
    if (auto* follower = boneFollowGraphic.get()) follower->SetBone(boneFollow);
    if (auto* text = textSkeletonGraphic.get(); text && text->animationState()) {
        text->animationState()->SetAnimation(0, textIdle2Anim, true);
    }
    if (auto* follower = textBoneFollower.get()) follower->SetBone(textBoneName);
}

void PanelNoInternet::OnClickLine() { ClickOk(); }
void PanelNoInternet::OnClickContry() { ClickOk(); }

void PanelNoInternet::ClickOk() {
    engine::Ref<PanelNoInternet> self(this);
    PlayOnce(buttonOK.get(), clickButtonAnim, [self] {
        if (PanelNoInternet* panel = self.get()) panel->OnClose();
    });
}

void PanelNoInternet::OnClose() {
    if (closing_) return;
    closing_ = true;
    engine::Ref<PanelNoInternet> self(this);
    if (engine::Graphic* backdrop = dim.get()) engine::Tweens::DOFade(*backdrop, 0, kDimSeconds);
    PlayOnce(skeletonGraphic.get(), outAnim, [self] {
        if (PanelNoInternet* panel = self.get()) panel->FinishClose();
    });
}

void PanelNoInternet::FinishClose() {
    if (!closing_) return;
    closing_ = false;
    // Leaves the contents transparent, so that the next OnOpen has something to fade in from.
    SetContentsAlpha(0, 0);
    if (engine::Graphic* backdrop = dim.get()) backdrop->color = backdrop->color.WithAlpha(0);
    gameObject().SetActive(false);
}

void PanelNoInternet::SetContentsAlpha(float alpha, float seconds) {
    for (const auto* list : {&listImage, &listText}) {
        for (const auto& item : *list) {
            engine::Graphic* graphic = item.get();
            if (!graphic) continue;
            engine::Tweens::Kill(*graphic);
            // Without a duration the alpha is set at once and the color's other channels are kept.
            if (seconds <= 0) {
                engine::Color color = graphic->color;
                color.a = alpha;
                graphic->color = color;
            } else {
                engine::Tweens::DOFade(*graphic, alpha, seconds);
            }
        }
    }
}

void PanelNoInternet::WriteState(nlohmann::json& out) const {
    out["active"] = gameObject().activeSelf();
    out["closing"] = closing_;
    out["inAnim"] = inAnim;
    out["outAnim"] = outAnim;
}
