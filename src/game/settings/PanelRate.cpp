/*
 * Runs the star prompt from choice to thanks. OnOpen clears the choice, the star buttons set
 * rateIndex, and confirming sets checkRate, which blocks further input, stores that a rating was
 * given and plays the button's animation before closing. OnHidden reads checkRate to decide
 * whether the thanks panel follows.
 */
#include "game/settings/PanelRate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/core/ComponentSlot.h"
#include "game/services/Bridge.h"

using engine::PlayerPrefs;

bool PanelRate::HasRate() { return PlayerPrefs::GetInt(RateKey, 0) == 1; }
void PanelRate::HasRate(bool rated) { PlayerPrefs::SetInt(RateKey, rated ? 1 : 0); }

void PanelRate::FillRatePromptRole() { ComponentSlot<RatePrompt>::Register(this, *this); }

void PanelRate::OnDestroy() { ComponentSlot<RatePrompt>::Unregister(this); }

void PanelRate::OnOpen() {
    if (HasRate() || IsShown()) return;
    rateIndex = 0;
    checkRate = false;
    ShowStars();
    OpenPanel();
}

void PanelRate::OnClose() { ClosePanel(); }

void PanelRate::OnClickStarButton(int index) {
    if (checkRate) return;
    // With five stars, 7 becomes 5 and -1 becomes 0, which disables Confirm.
    rateIndex = std::clamp(index, 0, static_cast<int>(listStar.size()));
    ShowStars();
}

void PanelRate::ShowStars() {
    for (size_t i = 0; i < listStar.size(); ++i) {
        // A rating of 3 lights positions 0, 1 and 2.
        if (listStar[i]) listStar[i]->SetActive(static_cast<int>(i) < rateIndex);
    }
    if (confirmButton) confirmButton->SetInteractable(rateIndex > 0 && !checkRate);
}

void PanelRate::OnClickRateLevelMode() {
    // No star, no rating: a press before choosing is not an answer.
    if (rateIndex <= 0 || checkRate || !isCompleteAnimOpen) return;
    if (rateIndex > kStoreStars) {
        if (Bridge* bridge = Bridge::instance()) bridge->btnRate();
    }
    checkRate = true;
    HasRate(true);
    ShowStars();
    CloseAfterClick();
}

// Closing waits for the click animation to complete. If the graphic, its state or the track entry
// is missing, no completion would ever arrive, so the panel closes at once.
void PanelRate::CloseAfterClick() {
    auto* graphic = buttonRate.get();
    auto* state = graphic && graphic->Initialize(false) ? graphic->animationState() : nullptr;
    auto entry = state ? state->SetAnimation(0, clickButtonAnim, false) : nullptr;
    if (!entry) {
        OnClose();
        return;
    }
    engine::Ref<PanelRate> self(this);
    entry->listeners().onComplete.Add([self](engine::TrackEntry&) {
        if (PanelRate* panel = self.get()) panel->OnClose();
    });
}

void PanelRate::OnHidden() {
    if (checkRate && panelThanksForRate) panelThanksForRate->OnOpen();
}

void PanelRate::WriteState(nlohmann::json& out) const {
    AnimatedPanel::WriteState(out);
    out["rateIndex"] = rateIndex;
    out["checkRate"] = checkRate;
    out["HasRate"] = HasRate();
}
