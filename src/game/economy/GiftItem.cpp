/*
 * Turns a press on a gift box into a used key, a prize and an animation that uncovers it. OnOpen
 * either refuses the press or counts it in the click counter of the RandomGift above, starts the
 * opening and calls Grant, which pays the prize and fills in its picture and label. When the
 * animation completes, OpeningDone calls RevealBox and, once the keys are used up, turns to the
 * panel for more. The boxes under one RandomGift share that counter, so a press on one decides
 * whether the next is accepted.
 */
#include "game/economy/GiftItem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SoundEffects.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/GiftAnim.h"
#include "game/economy/GiftPens.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PenManager.h"
#include "game/economy/RandomGift.h"

namespace {

void PlaySound(const char* clip) {
    if (SoundEffects* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx(clip);
}

DataOfUser* Profile() {
    PenManager* pens = PenManager::instance();
    return pens ? pens->dataOfUser.get() : nullptr;
}

}  // namespace

std::int32_t GiftItem::EffectFor(GiftType type) {
    constexpr std::int32_t kCoinBurst = 1, kHintStars = 2, kPenRibbons = 5;
    switch (type) {
        case GiftType::coin: return kCoinBurst;
        case GiftType::hint: return kHintStars;
        case GiftType::pen: return kPenRibbons;
    }
    return kCoinBurst;
}

// "3,1" gives id 3 and effect 1. Without a comma both keep their old values; with "3,x" the id
// becomes 3, the effect stays and the result is false, since from_chars leaves its output alone
// when it finds no number. Spaces after the comma fail too.
bool GiftItem::ParseArgument(const std::string& idAndIndextEffect, std::int32_t& id, std::int32_t& effect) {
    const size_t comma = idAndIndextEffect.find(',');
    if (comma == std::string::npos) return false;
    const char* begin = idAndIndextEffect.data();
    const char* end = begin + idAndIndextEffect.size();
    auto first = std::from_chars(begin, begin + comma, id);
    auto second = std::from_chars(begin + comma + 1, end, effect);
    return first.ec == std::errc() && first.ptr == begin + comma && second.ec == std::errc() && second.ptr == end;
}

// A box belongs to the panel it was made in: a panel left over from an earlier gift never
// answers for this one.
RandomGift* GiftItem::Gift() const { return gameObject().GetComponentInParent<RandomGift>(); }
PanelRandomGift* GiftItem::Panel() const { return gameObject().GetComponentInParent<PanelRandomGift>(); }

void GiftItem::OnOpen(const std::string& idAndIndextEffect) {
    RandomGift* gift = Gift();
    if (!gift) return;
    if (gift->click > 2 || isClick) return Refuse();
    isClick = true;
    // Taken before the count goes up, so the keys are numbered from 0: the third press has
    // clickIndex 2 and leaves click at 3, which the test above refuses.
    clickIndex = gift->click;
    StartRoutine(HideKeyLater(clickIndex));
    gift->click = std::min(gift->click + 1, RandomGift::kKeysPerRound);
    ParseArgument(idAndIndextEffect, idButton, indextEffect);
    engine::Ref<GiftItem> self(this);
    GiftAnim::Play(skeletonGraphic.get(), click, false, [self] {
        if (GiftItem* box = self.get()) box->OpeningDone();
    });
    // Does not wait for the animation, so a panel closed during the opening does not cost the
    // player the prize.
    Grant();
}

void GiftItem::Refuse() {
    ++refusedPresses_;
    engine::Transform& t = transform();
    // A shake started during another would take a tilted angle for the resting one and leave the
    // box crooked. Such presses are only counted.
    if (engine::Tweens::IsTweening(t)) return;
    const float rest = t.localRotation();
    auto shake = engine::Tweens::NewSequence();
    // The angles are offsets from rest, and the last one is 0, so the box ends exactly where it
    // began.
    for (float degrees : {kRefuseShakeDegrees, -kRefuseShakeDegrees, kRefuseShakeDegrees / 2, 0.f})
        shake->Append(engine::Tweens::DOLocalRotate(t, rest + degrees, kRefuseShakeSeconds));
    shake->SetTarget(&t.gameObject());
    // No key left: the more-keys offer, when it is up, shows where the keys come from.
    if (PanelRandomGift* panel = Panel(); panel && !isClick) panel->PulseMoreKeys();
}

void GiftItem::OnOpen() {
    // An opened box is left alone, as the idle would replace its opening on the same track.
    if (!isClick) GiftAnim::Play(skeletonGraphic.get(), idle, false);
}

engine::Routine GiftItem::HideKeyLater(std::int32_t key) {
    co_await engine::WaitSeconds{kKeyHideDelay};
    if (PanelRandomGift* panel = Panel()) panel->HideKey(key);
}

void GiftItem::Grant() {
    DataOfUser* profile = Profile();
    std::string icon;
    switch (type) {
        case GiftType::coin:
            icon = Gift()->coin;
            if (profile) profile->AddCoin(kCoinPrize);
            // These coins go straight into the profile without flying icons, so the announcement
            // that FlyViewManager::Land would make is made here.
            FlyViewManager::AnnounceCoinsWon(kCoinPrize);
            PlaySound("SFX_COIN");
            break;
        case GiftType::hint:
            icon = Gift()->hint;
            if (profile) profile->AddHint(1);
            PlaySound("SFX_HINT");
            break;
        case GiftType::pen:
            if (PenItem* pen = GiftPens::AtIndex(Gift()->newIndexPen)) {
                GiftPens::SetUnlocked(*pen);
                icon = pen->unlockItem;
            }
            break;
    }
    if (engine::Image* image = imagePrize.get()) image->sprite = icon;
    // The coin label is fixed text, so it has to change together with kCoinPrize.
    if (engine::Text* label = text.get()) label->text = type == GiftType::coin ? "x50" : "x1";
}

void GiftItem::RevealBox(RandomGift* gift, PanelRandomGift* panel, std::int32_t idButton, std::int32_t indextEffect) {
    // GiftButton passes a number parsed from text, so it is checked against the list: with six
    // boxes, 0 to 5 are accepted and others reveal nothing.
    if (!gift || idButton < 0 || idButton >= static_cast<int>(gift->listGiftItem.size())) return;
    GiftItem* box = gift->listGiftItem[idButton].get();
    if (!box) return;
    if (engine::GameObject* cover = box->hidePrize.get()) cover->SetActive(false);
    if (engine::Image* image = box->imagePrize.get()) engine::Tweens::DOFade(*image, 1, kRevealFade);
    if (engine::Image* frame = box->khungItem.get()) engine::Tweens::DOFade(*frame, 1, kRevealFade);
    if (engine::Text* label = box->text.get()) engine::Tweens::DOFade(*label, 1, kRevealFade);
    if (panel) panel->OnPlayEffect(idButton, indextEffect);
}

void GiftItem::OpeningDone() {
    RandomGift* gift = Gift();
    PanelRandomGift* panel = Panel();
    RevealBox(gift, panel, idButton, indextEffect);
    if (!gift) return;
    // The counter is read when the animation ends, not at the press, so a box opened earlier also
    // sees 3 if the third press came during its own opening.
    if (gift->click > 2) StartRoutine(MoreKeysLater());
    if (gift->click >= 3 && panel && panel->isWatchVideoMoreKey) panel->KeysUsedUp();
}

engine::Routine GiftItem::MoreKeysLater() {
    co_await engine::WaitSeconds{kMoreKeysDelay};
    if (PanelRandomGift* panel = Panel()) panel->ShowbtnMoreKey();
}

void GiftItem::WriteState(nlohmann::json& out) const {
    out["type"] = static_cast<int>(type);
    // True while the cover still hides the prize, false once it is revealed or when there is no
    // cover.
    out["hidePrize"] = hidePrize && hidePrize->activeSelf();
    out["imagePrize"] = imagePrize ? imagePrize->sprite : std::string();
    out["text"] = text ? text->text : std::string();
    out["idle"] = idle;
    out["click"] = click;
    out["idButton"] = idButton;
    out["indextEffect"] = indextEffect;
    out["clickIndex"] = clickIndex;
    out["isClick"] = isClick;
    out["refusedPresses"] = refusedPresses_;
}
