/*
 * Repeats an idle animation with a pause between passes and, when pressed, plays an opening whose
 * completion passes the box number and effect to GiftItem::RevealBox.
 */
#include "game/economy/GiftButton.h"

#include "game/economy/GiftAnim.h"
#include "game/economy/GiftItem.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/RandomGift.h"
#include "engine/core/GameObject.h"

void GiftButton::Start() { PlayIdle(); }

void GiftButton::PlayIdle() {
    engine::Ref<GiftButton> self(this);
    GiftAnim::Play(skeletonGraphic.get(), idle, false, [self] {
        GiftButton* button = self.get();
        if (!button) return;
        // Dropping the earlier wait keeps at most one idle replay pending.
        button->StopRoutine(button->idleDelay_);
        button->idleDelay_ = button->StartRoutine(button->IdleAgainLater());
    });
}

engine::Routine GiftButton::IdleAgainLater() {
    co_await engine::WaitSeconds{kIdleRepeat};
    PlayIdle();
}

void GiftButton::OnOpen(const std::string& idAndIndextEffect) {
    const RandomGift* gift = gameObject().GetComponentInParent<RandomGift>();
    // The counter is only read here, so this button uses up no key. Without a RandomGift above it
    // the opening still plays, but RevealBox then has nothing to show.
    if (gift && gift->click > 2) return;
    GiftItem::ParseArgument(idAndIndextEffect, idButton, indextEffect);
    // A replay still waiting would otherwise start the idle on the same track and cut the opening
    // short.
    StopRoutine(idleDelay_);
    engine::Ref<GiftButton> self(this);
    GiftAnim::Play(skeletonGraphic.get(), click, false, [self] {
        GiftButton* button = self.get();
        if (!button) return;
        const engine::GameObject& object = button->gameObject();
        GiftItem::RevealBox(object.GetComponentInParent<RandomGift>(), object.GetComponentInParent<PanelRandomGift>(),
                            button->idButton, button->indextEffect);
    });
}

void GiftButton::WriteState(nlohmann::json& out) const {
    out["idle"] = idle;
    out["click"] = click;
    out["idButton"] = idButton;
    out["indextEffect"] = indextEffect;
}
