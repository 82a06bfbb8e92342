/*
 * Gives a prize for watching a rewarded video and closes the panel some time later. OnClick starts
 * the video, whose reward only queues Opened; Update drains that queue, and Opened disables the
 * button and rolls the prize. Once the button is not ready, Update counts timeHidePanel down and
 * hides the panel when the time is up and check is set.
 */
#include "game/economy/SupriseBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SoundEffects.h"
#include "game/economy/GiftPens.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/economy/PenManager.h"

void SupriseBox::Start() { timeHidePanel = kShowPrizeSeconds; }

bool SupriseBox::OpenButtonReady() const {
    const engine::Button* b = button.get();
    return b && b->gameObject().activeInHierarchy() && b->interactable();
}

void SupriseBox::Update() {
    // Drained before the button is tested, so a box opened in this frame has its button disabled
    // already and the countdown starts at once.
    ExecuteOnMainThread.Drain();
    if (OpenButtonReady()) return;
    timeHidePanel -= engine::Time::deltaTime();
    // Clearing check below makes the hide happen once, although the timer stays at or below zero.
    // If the time runs out while check is still false, the panel is hidden in the first later
    // frame that finds it true.
    if (timeHidePanel > 0 || !check) return;
    check = false;
    if (PanelSupriseBox* panel = PanelSupriseBox::instance()) panel->HidePanelSupriseBox();
}

void SupriseBox::OnClick() {
    RewardedVideo* video = ComponentSlot<RewardedVideo>::Get();
    if (!video) return;
    // The box may be gone before the reward arrives or before the queue is drained, so the
    // callbacks carry a reference and test it at both points instead of capturing this.
    engine::Ref<SupriseBox> self(this);
    video->ShowReward([self] {
        if (SupriseBox* box = self.get()) box->ExecuteOnMainThread.Enqueue([self] {
            if (SupriseBox* b = self.get()) b->Opened();
        });
    });
}

void SupriseBox::Opened() {
    if (PanelSupriseBox* panel = PanelSupriseBox::instance()) panel->OnClick();
    if (SoundEffects* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx("SFX_UNLOCKLOOT");
    if (engine::Button* b = button.get()) b->SetInteractable(false);
    GivePrize(engine::Random::Range(1, 101));
}

// Expects a roll from 1 to 100: 1 to 75 gives one hint, 76 to 95 two hints and 96 to 100 a pen,
// which is 75, 20 and 5 percent. When no locked coin or gift pen is left, the pen share also
// becomes two hints.
void SupriseBox::GivePrize(int roll) {
    if (roll <= 75) return ShowHints(1);
    if (roll <= 95) return ShowHints(2);
    PenItem* pen = GiftPens::PickOne(GiftPens::LockedCoinOrGift);
    if (!pen) return ShowHints(2);
    // Both flags are needed: a pen that is only received counts as given but still locked, and its
    // cell would ask for a video.
    GiftPens::SetReceived(*pen);
    GiftPens::SetUnlocked(*pen);
    if (engine::Image* image = imagePrize.get()) image->sprite = pen->unlockItem;
    if (engine::Text* label = text.get()) label->text = "x1";
}

void SupriseBox::ShowHints(int count) {
    if (engine::Image* image = imagePrize.get()) image->sprite = hint;
    if (engine::Text* label = text.get()) label->text = "x" + std::to_string(count);
    // Hints go straight into the live profile that PenManager shares with DataUser.
    if (PenManager* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->AddHint(count);
}

void SupriseBox::WriteState(nlohmann::json& out) const {
    out["imagePrize"] = imagePrize ? imagePrize->sprite : std::string();
    out["button"] = OpenButtonReady();
    out["timeHidePanel"] = timeHidePanel;
    out["text"] = text ? text->text : std::string();
    out["check"] = check;
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
