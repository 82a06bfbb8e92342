/*
 * Shows the configured attachment and keeps the idle animation running by starting it anew at each
 * completion instead of looping it. UpdateUI does nothing until the graphic can be initialized.
 */
#include "game/sound/SoundSettingAnim.h"

#include "engine/skeleton/SkeletonGraphic.h"

void SoundSettingAnim::UpdateUI() {
    engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    if (!graphic || !graphic->Initialize(false)) return;
    graphic->skeleton()->SetAttachment(dialogSlot, dialogAttackment);
    graphic->ApplyPose();
    PlayIdle();
}

void SoundSettingAnim::PlayIdle() {
    engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    if (!graphic || !graphic->animationState()) return;
    auto entry = graphic->animationState()->SetAnimation(0, idleAnim, false);
    // The listener sits on this entry, so each replay has to add its own.
    if (!entry) return;
    // The handler holds a Ref and checks it, because the component may be gone when the animation
    // completes.
    engine::Ref<SoundSettingAnim> self(this);
    entry->listeners().onComplete.Add([self](engine::TrackEntry&) {
        if (SoundSettingAnim* anim = self.get()) anim->PlayIdle();
    });
}

void SoundSettingAnim::WriteState(nlohmann::json& out) const {
    out["skeletonGraphic"] = skeletonGraphic ? skeletonGraphic->gameObject().name() : std::string();
    out["dialogSlot"] = dialogSlot;
    out["dialogAttackment"] = dialogAttackment;
    out["idleAnim"] = idleAnim;
}
