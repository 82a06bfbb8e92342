/*
 * Announces Online mode in a panel that is due until its closing has been recorded in the
 * preferences. OnClick closes it and goes to the main menu.
 */
#include "game/online/PanelUnlockOnline.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/skeleton/AnimationState.h"
#include "game/core/SectionSettings.h"

using engine::PlayerPrefs;

namespace {
constexpr int kFirstOpenLevel = 9;  // the tenth chapter level
}

bool PanelUnlockOnline::IsDue() {
    // Levels count from zero: a last won level of 8 is not enough, 9 is.
    return SectionSettings::LastWinLevel() >= kFirstOpenLevel &&
           PlayerPrefs::GetString(SectionSettings::isUnlockedOnline).empty();
}

void PanelUnlockOnline::Update() {
    ExecuteOnMainThread.Drain();
    AnimatedPanel::Update();
}

void PanelUnlockOnline::OnOpen() {
    if (IsShown()) return;
    OpenPanel();
}

void PanelUnlockOnline::OnClose() {
    // The mark is written only when ClosePanel reports success, so a refused close leaves IsDue
    // unchanged.
    if (!ClosePanel()) return;
    PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, kSeen);
}

void PanelUnlockOnline::OnClick() {
    // Clicks are ignored until the opening animation has finished.
    if (!isCompleteAnimOpen) return;
    if (auto* button = buttonOnline.get(); button && button->Initialize(false) && button->animationState()) {
        button->animationState()->SetAnimation(0, clickButtonAnim, false);
    }
    // Closing comes before the scene change, so the seen mark is set while the panel still exists.
    OnClose();
    engine::SceneManager::LoadScene(SectionSettings::MainMenu);
}

void PanelUnlockOnline::WriteState(nlohmann::json& out) const {
    AnimatedPanel::WriteState(out);
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
    out["isUnlockedOnline"] = PlayerPrefs::GetString(SectionSettings::isUnlockedOnline);
}
