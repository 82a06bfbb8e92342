#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/GiftPanelHost.h"
#include "game/ui/FadeScene5.h"

// What follows a win on the chapter screen: the surprise box every fourth level, the level-up
// panel after a chapter's tenth level, each at most once per frontier level in a run. The
// chapter's filled gift bar opens as the random gift once the level-up panel closes.
class ResultGameMode : public engine::Component, public GiftPanelHost {
public:
    using Obj = engine::Ref<engine::GameObject>;

    enum class AfterWin { Nothing, SurpriseBox, LevelUp };

    static constexpr double kSurpriseBoxDelay = 2.5;

    Obj particle, particleLevelUp, parentCreatePanel;
    engine::Ref<FadeScene5> fadeScene5;
    Obj panelLevelUpClone, panelSupriseBoxClone, panelRandomGiftClone;
    std::string youEarnedTerms = "UI_YouEarned";
    bool checkPanelWhenWin = false;
    bool isShowSurpriseBox = false, isShowLevelUp = false, isShowRandomGift = false;

    // The panel that follows a first-time win, given the frontier level after it (guards read
    // from SectionSettings).
    static AfterWin Decide(int frontierLevelId);

    void LoadData();
    // The level-up panel after a chapter's tenth level waits until the player leaves the win
    // popup, so that the finale plays to the player. Opens it (under the curtain) and runs
    // `afterPanels` once the last reward panel of the chain has closed; false when no panel waits.
    bool OpenWaitingPanel(std::function<void()> afterPanels);
    bool PanelWaiting() const { return waitingPanelId_ >= 0; }
    // A reward panel is on screen.
    bool RewardPanelUp() const { return panelLevelUpClone || panelSupriseBoxClone || panelRandomGiftClone; }

    // GiftPanelHost.
    engine::GameObject* PanelLevelUpClone() override { return panelLevelUpClone.get(); }
    engine::GameObject* PanelSupriseBoxClone() override { return panelSupriseBoxClone.get(); }
    void HidePanelLevelUp() override;
    void HidePanelSupriseBox() override;
    void HidePanelRandomGift() override;
    void PlayLevelUpParticleAt(engine::Vec3 position) override;
    void HideLevelUpParticle() override;
    void FadeOutAndIn(std::function<void()> whenCovered) override;
    void ShowHintButton(bool shown) override;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ResultGameMode"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void OpenPanel(AfterWin panel, int frontierLevelId);
    void OpenRandomGift();
    void PlayParticle();
    // Destroys an open panel copy; no reward panel is up any more.
    void DestroyPanelCopy(Obj& copy);
    engine::Transform& PanelParent();
    void PanelsDone();

    int waitingPanelId_ = -1;
    bool openingWaitingPanel_ = false;
    std::function<void()> afterPanels_;
};
