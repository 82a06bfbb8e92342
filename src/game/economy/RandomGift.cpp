/*
 * Deals prizes to the gift boxes and picks the pen that a pen box stands for. Each time the object
 * is enabled, RandomGiftItem shuffles giftTypes, hands them to the boxes by position and chooses
 * one locked gift pen, which is kept as newIndexPen and shown as the headline. If no such pen is
 * left, hints take the place of the pen prizes.
 */
#include "game/economy/RandomGift.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Random.h"
#include "engine/ui/Image.h"
#include "game/economy/GiftItem.h"
#include "game/economy/GiftPens.h"
#include "game/economy/PanelRandomGift.h"

RandomGift* RandomGift::instance() { return engine::SingleInstance<RandomGift>::Get(); }

void RandomGift::Awake() { engine::SingleInstance<RandomGift>::Register(this, engine::InstancePolicy::FirstWins); }

void RandomGift::OnDestroy() { engine::SingleInstance<RandomGift>::Unregister(this); }

// Dealt each time the panel opens; a panel still being built has no boxes yet.
void RandomGift::OnEnable() {
    if (!listGiftItem.empty()) RandomGiftItem();
}

// Draws without replacement, so the order changes but the number of prizes of each type does not.
// From A, B, C the picks 2, 0, 0 give C, A, B.
void RandomGift::ShuffleGiftTypes() {
    std::vector<GiftType> remaining = giftTypes;
    std::vector<GiftType> dealt;
    while (!remaining.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
        dealt.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + pick);
    }
    giftTypes = std::move(dealt);
}

void RandomGift::RandomGiftItem() {
    const std::vector<PenItem*> candidates = GiftPens::Candidates(GiftPens::LockedGift);
    ShuffleGiftTypes();
    // Boxes beyond the number of gift types keep the type they had.
    for (size_t i = 0; i < listGiftItem.size() && i < giftTypes.size(); ++i) {
        if (GiftItem* box = listGiftItem[i].get()) box->type = giftTypes[i];
    }
    // The headline image belongs to a component on the same object; without it the deal still goes
    // ahead, only with no picture.
    PanelRandomGift* panel = gameObject().GetComponent<PanelRandomGift>();
    engine::Image* headline = panel ? panel->imgTopPrize.get() : nullptr;
    if (!candidates.empty()) {
        PenItem* pen = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
        // One pen is chosen per deal, so the headline and newIndexPen refer to the same pen.
        newIndexPen = GiftPens::IndexOf(*pen);
        if (headline) headline->sprite = pen->unlockItem;
        return;
    }
    // Only the boxes are changed. giftTypes keeps its pen entries, so a later deal offers pens
    // again once there is a candidate.
    for (const auto& ref : listGiftItem) {
        if (GiftItem* box = ref.get(); box && box->type == GiftType::pen) box->type = GiftType::hint;
    }
    if (headline) headline->sprite = hint;
}

void RandomGift::WriteState(nlohmann::json& out) const {
    auto types = nlohmann::json::array();
    for (GiftType type : giftTypes) types.push_back(static_cast<int>(type));
    auto boxes = nlohmann::json::array();
    // An empty reference is written as -1, which keeps the positions of the other boxes.
    for (const auto& box : listGiftItem) boxes.push_back(box ? static_cast<int>(box->type) : -1);
    out["giftTypes"] = std::move(types);
    out["listGiftItem"] = std::move(boxes);
    out["click"] = click;
    out["newIndexPen"] = newIndexPen;
}
