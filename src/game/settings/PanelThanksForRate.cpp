/*
 * Shows the thank-you card and takes it away again, driven by animation completions. OnOpen makes
 * images, texts and skeleton opaque and plays inAnim; its completion starts the looping idleAnim
 * and a timer, the timer plays outAnim, and that completion calls Hide. If the skeleton cannot be
 * prepared, OnOpen goes straight to Hide, because no completion would arrive to close the panel.
 */
#include "game/settings/PanelThanksForRate.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/core/TaskUtil.h"

void PanelThanksForRate::OnOpen() {
    gameObject().SetActive(true);
    for (auto& image : listImage) {
        if (image) image->color = image->color.WithAlpha(1);
    }
    for (auto& text : listText) {
        if (text) text->color = text->color.WithAlpha(1);
    }
    auto* graphic = skeletonGraphic.get();
    if (!graphic || !graphic->Initialize(false) || !graphic->animationState()) {
        Hide();
        return;
    }
    graphic->color = graphic->color.WithAlpha(1);
    graphic->skeleton()->SetAttachment(dialogSlot, dialogAttackment);
    // The listener stays on the animation state between openings; adding it again would handle
    // each completion twice.
    if (!listening_) {
        graphic->animationState()->listeners().onComplete.Add(
            [this](engine::TrackEntry& entry) { OnAnimationComplete(entry.animation().name); });
        listening_ = true;
    }
    graphic->animationState()->SetAnimation(0, inAnim, false);
}

void PanelThanksForRate::OnAnimationComplete(const std::string& animation) {
    auto* graphic = skeletonGraphic.get();
    if (!graphic) return;
    // Completions are told apart by name, so one of idleAnim matches neither branch and changes
    // nothing.
    if (animation == inAnim) {
        graphic->animationState()->SetAnimation(0, idleAnim, true);
        StopRoutine(stay_);
        stay_ = TaskUtil::Delay(*this, [this] {
            // The graphic is fetched again because it may have gone during the wait.
            if (auto* g = skeletonGraphic.get()) g->animationState()->SetAnimation(0, outAnim, false);
        }, kStaySeconds);
    } else if (animation == outAnim) {
        Hide();
    }
}

void PanelThanksForRate::Hide() {
    for (auto& image : listImage) {
        if (image) image->color = image->color.WithAlpha(0);
    }
    for (auto& text : listText) {
        if (text) text->color = text->color.WithAlpha(0);
    }
    gameObject().SetActive(false);
}

void PanelThanksForRate::WriteState(nlohmann::json& out) const {
    out["dialogSlot"] = dialogSlot;
    out["dialogAttackment"] = dialogAttackment;
    out["listImage"] = listImage.size();
}
