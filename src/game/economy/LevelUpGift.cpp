/*
 * Chooses the gift when the panel starts and hands it out when the button is pressed. Start rolls
 * percent and shows either hints or a pen; percent and newIndexPen carry that choice to the grant
 * methods. Those repeat the thresholds of the choosing methods, so both sides must change together
 * or the player gets something other than what was shown. An Online press grants at once, while a
 * Chapter press waits for a rewarded video whose callback goes through the queue that Update
 * drains. Both ways end in Claimed.
 */
#include "game/economy/LevelUpGift.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/economy/GiftPanelHost.h"
#include "game/economy/GiftPens.h"
#include "game/economy/GiftScreens.h"
#include "game/economy/PanelLevelUp.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

bool PanelOpenIn(GameState mode) {
    GiftPanelHost* host = GiftScreens::Host(mode);
    const engine::GameObject* panel = host ? host->PanelLevelUpClone() : nullptr;
    // A panel that is active itself but lies under a hidden parent counts as closed.
    return panel && panel->activeInHierarchy();
}

void AddHints(std::int64_t count) {
    if (PenManager* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->AddHint(count);
}

}  // namespace

void LevelUpGift::Start() {
    const GameState mode = GiftScreens::CurrentMode();
    if (mode == GameState::ChapterMode && PanelOpenIn(mode)) ChooseChapterGift();
    // There is no open check here because ChooseOnlineGift sets its titles first and then checks
    // for itself.
    if (mode == GameState::OnlineMode) ChooseOnlineGift();
}

void LevelUpGift::Update() { ExecuteOnMainThread.Drain(); }

void LevelUpGift::ChooseChapterGift() {
    Show(getItOffline, true);
    // Rolls 81 to 100. It matters only when no pen is left: 81 to 85 shows two hints and 86 to 100
    // shows one.
    percent = engine::Random::Range(81, 101);
    Show(giftPen, true);
    Show(giftCoinOrHint, false);
    PenItem* offered = GiftPens::PickOne(GiftPens::NotReceivedCoinOrGift);
    if (!offered) {
        ShowHintGift(percent > 85 ? 1 : 2);
        return;
    }
    ShowPenGift(*offered);
}

void LevelUpGift::ChooseOnlineGift() {
    Show(titleLevelUp, true);
    Show(getItOnline, true);
    if (!PanelOpenIn(GameState::OnlineMode)) return;
    // Rolls 1 to 100: 80 in 100 show one hint, 10 show two, and 91 to 100 try for a pen.
    percent = engine::Random::Range(1, 101);
    if (percent <= 80) return ShowHintGift(1);
    if (percent <= 90) return ShowHintGift(2);
    Show(giftPen, true);
    Show(giftCoinOrHint, false);
    PenItem* offered = GiftPens::PickOne(GiftPens::NotReceivedLevelUp);
    // With no pen left the roll's parity decides: 93 shows one hint, 94 shows two.
    if (!offered) return ShowHintGift(percent % 2 == 1 ? 1 : 2);
    ShowPenGift(*offered);
    // The offered pen is in hand while the panel shows, but the stored profile keeps the pen the
    // player owns until the claim stores the gift: a game closed on the panel never starts
    // again with a pen that is not the player's.
    if (PenManager* pens = PenManager::instance()) pens->ShowPenEffect(*offered);
    DataUser::CurrentPenUse(offered->id);
}

void LevelUpGift::ShowHintGift(int count) {
    Show(titleLevelUp, true);
    Show(titleUnlockPen, false);
    Show(giftPen, false);
    Show(giftCoinOrHint, true);
    if (engine::Image* image = imagePrize.get()) {
        image->sprite = hint;
        image->SetNativeSize();
    }
    if (engine::Text* label = text.get()) label->text = "x" + std::to_string(count);
}

void LevelUpGift::ShowPenGift(PenItem& offered) {
    if (GiftScreens::CurrentMode() == GameState::ChapterMode) {
        Show(titleUnlockPen, true);
        Show(titleLevelUp, false);
    }
    // Keeps the index, not the pointer; GrantOfferedPen and OnNoThankClick look the pen up again
    // from it.
    newIndexPen = GiftPens::IndexOf(offered);
    if (engine::Image* image = imagePrizePen.get()) {
        image->sprite = offered.unlockItem;
        image->SetNativeSize();
        image->transform().SetLocalScale({0.7f, 0.7f, 0.7f});
    }
    sampleStroke = offered.skin;
}

void LevelUpGift::Onclick() {
    if (GiftScreens::CurrentMode() == GameState::OnlineMode) return GrantOnlineGift();
    RewardedVideo* video = ComponentSlot<RewardedVideo>::Get();
    if (!video) return;
    // The panel can be destroyed while the video plays, so the callbacks hold a Ref and check it
    // twice: when the reward arrives and again when the queued grant runs.
    engine::Ref<LevelUpGift> self(this);
    video->ShowReward([self] {
        if (LevelUpGift* gift = self.get()) gift->ExecuteOnMainThread.Enqueue([self] {
            if (LevelUpGift* g = self.get()) g->GrantChapterGift();
        });
    });
}

void LevelUpGift::GrantChapterGift() {
    if (engine::Button* b = button.get()) b->SetInteractable(false);
    if (GiftPens::Candidates(GiftPens::NotReceivedCoinOrGift).empty()) {
        // Mirrors the choice in ChooseChapterGift: below 86 is the same as not above 85, so a roll
        // of 85 gives two hints and 86 gives one.
        AddHints(percent < 86 ? 2 : 1);
    } else {
        GrantOfferedPen();
    }
    Claimed();
}

void LevelUpGift::GrantOnlineGift() {
    // Disabled before anything is handed out, so a second press cannot grant the gift again.
    if (engine::Button* b = button.get()) b->SetInteractable(false);
    if (percent <= 80) {
        AddHints(1);
    } else if (percent <= 90) {
        AddHints(2);
    } else if (GiftPens::Candidates(GiftPens::NotReceivedLevelUp).empty()) {
        AddHints(percent % 2 == 1 ? 1 : 2);
    } else {
        GrantOfferedPen();
    }
    Claimed();
}

void LevelUpGift::GrantOfferedPen() {
    // An index of -1 finds no pen, and nothing is granted.
    if (PenItem* offered = GiftPens::AtIndex(newIndexPen)) GiftPens::GrantAndUse(*offered);
}

void LevelUpGift::Claimed() {
    // Comes last, once the prize has been given, and passes control to the panel component on the
    // same object.
    if (PanelLevelUp* panel = gameObject().GetComponent<PanelLevelUp>()) panel->OnClickButton();
}

void LevelUpGift::OnNoThankClick() {
    // With no candidate left the panel offered hints, so there is no pen to mark.
    if (GiftPens::Candidates(GiftPens::NotReceivedCoinOrGift).empty()) return;
    // Declining marks the pen received without calling SetUnlocked, which takes it out of later
    // NotReceivedCoinOrGift picks.
    if (PenItem* offered = GiftPens::AtIndex(newIndexPen)) GiftPens::SetReceived(*offered);
}

void LevelUpGift::WriteState(nlohmann::json& out) const {
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); };
    out["titleUnlockPen"] = shown(titleUnlockPen);
    out["titleLevelUp"] = shown(titleLevelUp);
    out["getItOffline"] = shown(getItOffline);
    out["getItOnline"] = shown(getItOnline);
    out["giftPen"] = shown(giftPen);
    out["giftCoinOrHint"] = shown(giftCoinOrHint);
    out["imagePrizePen"] = imagePrizePen ? imagePrizePen->sprite : std::string();
    out["imagePrize"] = imagePrize ? imagePrize->sprite : std::string();
    out["button"] = button && button->interactable();
    out["text"] = text ? text->text : std::string();
    out["percent"] = percent;
    out["newIndexPen"] = newIndexPen;
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
