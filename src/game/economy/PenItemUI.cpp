/*
 * Drives one entry of the pen list: its name, icon, buttons and what a press does. Two flags of
 * the pen decide the state: one that is received but not unlocked offers a rewarded video, an
 * unlocked one can be chosen, and one with neither is shown locked. A press either starts the
 * video, whose reward reaches GrantVideoUnlock later through the main-thread queue, or stores the
 * pen as current, refreshes the views and saves the profile.
 */
#include "game/economy/PenItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Localize.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/RewardedVideo.h"
#include "game/drawing/LineCreator.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"

namespace {

// A pen the player does not have yet shows its ink faded.
constexpr float kNotOwnedInkAlpha = 0.35f;

void SetShown(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

bool PenItemUI::IsSelectable(const PenItem& pen) { return pen.receive || pen.unlock; }

void PenItemUI::ApplyPen(PenItem& pen) {
    if (!pen.unlock) return;
    if (PenManager* pens = PenManager::instance()) pens->ShowPenEffect(pen);
    const GameHandler* handler = GameHandler::instance();
    LineCreator* board = LineCreator::instance();
    if (!handler || !board || handler->currentState != GameState::ChapterMode) return;
    // The old effect is destroyed before its replacement is made, so two never follow the pen
    // together. A handler without an effect template leaves the reference empty.
    if (board->effectPen) engine::Destroy(board->effectPen.get());
    board->effectPen = handler->effectPen ? engine::Ref<engine::GameObject>(engine::Instantiate(handler->effectPen))
                                          : engine::Ref<engine::GameObject>();
}

void PenItemUI::Init(std::shared_ptr<PenItem> pen) {
    penItem = std::move(pen);
    if (penName && penItem) {
        // With a Localize component the term is set and the text is left to it; otherwise the
        // plain name is written.
        if (auto* words = penName->gameObject().GetComponent<engine::Localize>()) words->SetTerm(penItem->nameTerm);
        else penName->text = penItem->name;
    }
    ChangeItemSelected();
    UpdateUI();
}

bool PenItemUI::IsChosen() const { return penItem && penItem->unlock && penItem->id == DataUser::CurrentPenUse(); }

// A pen paid for with coins shows and picks like a given one.
void PenItemUI::UpdateUI() {
    if (!penItem) return;
    const bool owned = IsSelectable(*penItem);
    if (thisButton) thisButton->SetInteractable(owned);
    if (icon) icon->sprite = owned ? penItem->unlockItem : penItem->lockItem;
    if (sample) sample->alpha = owned ? 1.f : kNotOwnedInkAlpha;
}

void PenItemUI::ChangeItemSelected() {
    if (!penItem) return;
    // A pen with receive true and unlock false gets the equip button. Once unlocked it loses that
    // button, and the use button and selection mark appear if its id is the current one.
    SetShown(equipButton, penItem->receive && !penItem->unlock);
    const bool chosen = IsChosen();
    SetShown(useButton, chosen);
    SetShown(selectedImage, chosen);
    if (chosen) {
        if (PenManager* pens = PenManager::instance()) pens->ShowPenEffect(*penItem);
    }
}

void PenItemUI::OnPenButtonClick() {
    if (!penItem) return;
    if (penItem->receive && !penItem->unlock) {
        auto* video = ComponentSlot<RewardedVideo>::Get();
        if (!video) return;
        // The id is copied because the reward may arrive after this entry is gone; the callback
        // holds no pointer to it.
        const std::int32_t id = penItem->id;
        // Queued on the game-wide handler: it pays even when the panel is hidden or the scene
        // has changed by the time the video ends.
        video->ShowReward([id] {
            if (GameHandler* handler = GameHandler::instance()) {
                handler->ExecuteOnMainThread.Enqueue([id] { GrantVideoUnlock(id); });
            }
        });
        return;
    }
    if (!penItem->unlock) return;
    // Stored before the refresh, because IsChosen compares against this value and would otherwise
    // still mark the previous pen.
    DataUser::CurrentPenUse(penItem->id);
    if (PenUIManager* panel = PenUIManager::instance()) panel->UpdatePenUIWhenChangeSelected();
    else ChangeItemSelected();
    UpdateUI();
    // The pen in use is part of the profile: a restart keeps it.
    if (PenManager* pens = PenManager::instance()) pens->SaveProfile();
}

void PenItemUI::GrantVideoUnlock(std::int32_t penId) {
    PenManager* pens = PenManager::instance();
    // The pen is looked up again by id when the reward is paid, and an id no longer found grants
    // nothing. Unlocking comes before the refresh and ApplyPen, which returns early for a pen that
    // is still locked.
    PenItem* pen = pens ? pens->FindPen(penId) : nullptr;
    if (!pen) return;
    pens->UnlockByVideo(*pen);
    if (PenUIManager* panel = PenUIManager::instance()) {
        panel->UpdatePenUIWhenChangeSelected();
        panel->UpdatePenUIWhenUnlock(*pen);
    }
    ApplyPen(*pen);
}

void PenItemUI::OnUseButtonClick() {
    if (penItem) ApplyPen(*penItem);
}

void PenItemUI::WriteState(nlohmann::json& out) const {
    out["penItem"] = penItem ? penItem->id : -1;
    out["receive"] = penItem && penItem->receive;
    out["unlock"] = penItem && penItem->unlock;
    out["chosen"] = IsChosen();
    out["icon"] = icon ? icon->sprite : std::string();
}
