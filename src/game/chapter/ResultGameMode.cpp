/*
 * Chooses the reward panel that follows a win and leads the player through the chain of panels.
 * LoadData either opens the surprise box after a delay or leaves the level-up panel waiting for
 * OpenWaitingPanel. Closing the level-up panel opens the random gift, and closing that runs the
 * callback stored when the chain began. Guards in SectionSettings hold the frontier level each
 * kind of panel was last opened for, so the same level does not open it twice in a row.
 */
#include "game/chapter/ResultGameMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelManager.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameState.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/economy/PanelLevelUp.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/services/Bridge.h"

namespace {

using HostSlot = ComponentSlot<GiftPanelHost, int(GameState::ChapterMode)>;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

ResultGameMode::AfterWin ResultGameMode::Decide(int frontierLevelId) {
    // Levels 4, 8, 12 and 16 give the box; 20 also divides by four but is left to the level-up
    // test below.
    if (frontierLevelId % 4 == 0 && frontierLevelId % 10 != 0 && frontierLevelId != SectionSettings::idGetSupriseBox)
        return AfterWin::SurpriseBox;
    // Levels 10, 20 and 30 qualify, unless the guard already holds that very level.
    if (frontierLevelId % 10 == 0 && frontierLevelId != SectionSettings::idUnlockPen) return AfterWin::LevelUp;
    return AfterWin::Nothing;
}

// Registers under the chapter mode's slot as the GiftPanelHost; OnDestroy has to give the slot
// back.
void ResultGameMode::Awake() { HostSlot::Register(this, *this); }

void ResultGameMode::OnDestroy() { HostSlot::Unregister(this); }

void ResultGameMode::LoadData() {
    auto* controller = GameChapterController::instance();
    // A replayed level gets no particles, panel or interstitial, and a wait already noted stays
    // untouched.
    if (controller && controller->checkPassLevel) return;
    if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
    PlayParticle();
    auto* levels = LevelMode::LevelManager::instance();
    const Level* frontier = levels ? levels->GetLastProcessingLevel() : nullptr;
    // A fresh win drops the earlier wait. A curtain callback still under way for the old level
    // then finds a different id and opens nothing.
    waitingPanelId_ = -1;
    openingWaitingPanel_ = false;
    if (frontier) {
        const int id = frontier->id;
        const AfterWin panel = Decide(id);
        if (panel == AfterWin::SurpriseBox) {
            // The id is captured by value, so the guard later records the level decided on now,
            // even if the frontier moves during the delay.
            TaskUtil::Delay(*this, [this, id] { FadeOutAndIn([this, id] { OpenPanel(AfterWin::SurpriseBox, id); }); },
                            kSurpriseBoxDelay);
        } else if (panel == AfterWin::LevelUp) {
            // Only noted here; the panel opens when OpenWaitingPanel is called.
            waitingPanelId_ = id;
        }
    }
    if (SectionSettings::LastWinLevel() > 3) {
        if (auto* bridge = Bridge::instance()) bridge->ShowInterstitial();
    }
}

bool ResultGameMode::OpenWaitingPanel(std::function<void()> afterPanels) {
    if (waitingPanelId_ < 0) return false;
    // A repeated call while the curtain is closing still reports a panel on its way, but its
    // callback is dropped in favour of the first one.
    if (openingWaitingPanel_) return true;
    // Set before the fade, because without a curtain the lambda runs at once and clears it again.
    openingWaitingPanel_ = true;
    const int id = waitingPanelId_;
    FadeOutAndIn([this, id, afterPanels = std::move(afterPanels)] {
        openingWaitingPanel_ = false;
        if (waitingPanelId_ != id) return;
        waitingPanelId_ = -1;
        afterPanels_ = afterPanels;
        OpenPanel(AfterWin::LevelUp, id);
    });
    return true;
}

void ResultGameMode::PanelsDone() {
    // Moved out and cleared before the call, so that a callback which starts another chain can
    // store its own without losing it here.
    auto then = std::move(afterPanels_);
    afterPanels_ = nullptr;
    if (then) then();
}

void ResultGameMode::ShowHintButton(bool shown) {
    auto* controller = GameChapterController::instance();
    if (controller && controller->hintObject) controller->hintObject->SetActive(shown);
}

engine::Transform& ResultGameMode::PanelParent() {
    return parentCreatePanel ? parentCreatePanel->transform() : transform();
}

void ResultGameMode::PlayParticle() {
    if (!particle) return;
    particle->SetActive(true);
    for (auto* emitter : particle->GetComponentsInChildren<engine::ParticleSystem>()) emitter->Play();
}

void ResultGameMode::OpenPanel(AfterWin panel, int frontierLevelId) {
    engine::Transform* parent = &PanelParent();
    if (panel == AfterWin::SurpriseBox) {
        panelSupriseBoxClone = engine::Instantiate(PanelSupriseBox::MakeTemplate(), parent);
        if (auto* controller = GameChapterController::instance()) SetActive(controller->panelChangePen, false);
        // From now on Decide returns Nothing for this level: after a box at 8, the next box comes
        // at 12.
        SectionSettings::idGetSupriseBox = frontierLevelId;
        isShowSurpriseBox = true;
    } else {
        panelLevelUpClone = engine::Instantiate(PanelLevelUp::MakeTemplate(), parent);
        SectionSettings::idUnlockPen = frontierLevelId;
        isShowLevelUp = true;
    }
    checkPanelWhenWin = true;
}

// Takes the member by reference and empties it, since RewardPanelUp tests those members to tell
// whether a panel is up.
void ResultGameMode::DestroyPanelCopy(Obj& copy) {
    if (copy) engine::Destroy(copy.get());
    copy = nullptr;
    checkPanelWhenWin = false;
}

void ResultGameMode::HidePanelLevelUp() {
    // isShowLevelUp then picks the next link: the gift if the panel was opened by OpenPanel,
    // otherwise the end of the chain.
    DestroyPanelCopy(panelLevelUpClone);
    // Called while the panel's curtain covers the screen: the gift appears as it opens.
    if (!isShowLevelUp) return PanelsDone();
    isShowLevelUp = false;
    OpenRandomGift();
}

void ResultGameMode::OpenRandomGift() {
    panelRandomGiftClone = engine::Instantiate(PanelRandomGift::MakeTemplate(), &PanelParent());
    isShowRandomGift = true;
    checkPanelWhenWin = true;
}

void ResultGameMode::HidePanelRandomGift() {
    DestroyPanelCopy(panelRandomGiftClone);
    isShowRandomGift = false;
    // The gift is the last link, so the callback given to OpenWaitingPanel runs here.
    PanelsDone();
}

void ResultGameMode::HidePanelSupriseBox() {
    auto destroy = [this] { DestroyPanelCopy(panelSupriseBoxClone); };
    // The chest closes under its own curtain; a second cover would be refused while that one
    // is still opening, and the chest would stay.
    if (fadeScene5 && fadeScene5->isAnimation) destroy();
    else FadeOutAndIn(destroy);
}

void ResultGameMode::PlayLevelUpParticleAt(engine::Vec3 position) {
    if (!particleLevelUp) return;
    particleLevelUp->transform().SetPosition(position);
    particleLevelUp->SetActive(true);
    for (auto* emitter : particleLevelUp->GetComponentsInChildren<engine::ParticleSystem>()) emitter->Play();
}

void ResultGameMode::HideLevelUpParticle() { SetActive(particleLevelUp, false); }

void ResultGameMode::FadeOutAndIn(std::function<void()> whenCovered) {
    // Without a curtain the step runs synchronously, so callers must have their state ready before
    // calling; `whenCovered` must not be empty.
    if (fadeScene5) fadeScene5->CoverThenOpen(std::move(whenCovered));
    else whenCovered();
}

void ResultGameMode::WriteState(nlohmann::json& out) const {
    out["checkPanelWhenWin"] = checkPanelWhenWin;
    out["isShowSurpriseBox"] = isShowSurpriseBox;
    out["isShowLevelUp"] = isShowLevelUp;
    out["isShowRandomGift"] = isShowRandomGift;
    out["youEarnedTerms"] = youEarnedTerms;
    out["panelWaiting"] = PanelWaiting();
}
