#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/chapter/RatePrompt.h"
#include "game/settings/PanelThanksForRate.h"
#include "game/ui/AnimatedPanel.h"

// Asks for one to five stars. Four or five stars lead to the game's store page; any confirmed
// rating ends the prompt for good, while closing it leaves it free to ask again. Confirm is
// offered only once a star is chosen. Fills the game's RatePrompt role.
class PanelRate : public AnimatedPanel, public RatePrompt {
public:
    static constexpr const char* RateKey = "RateKey";
    static constexpr int kStoreStars = 3;  // more stars than this open the store page

    // The lit star of each position, in order.
    std::vector<engine::Ref<engine::GameObject>> listStar;
    int rateIndex = 0;
    bool checkRate = false;
    engine::Ref<engine::SkeletonGraphic> buttonRate;
    std::string clickButtonAnim = "click";
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<PanelThanksForRate> panelThanksForRate;

    static bool HasRate();
    static void HasRate(bool rated);

    void OnOpen() override;
    void OnClose();
    // The star buttons pass 1 to 5.
    void OnClickStarButton(int index);
    void OnClickRateLevelMode();

    // Called by the scene that builds the prompt hidden, before it ever shows.
    void FillRatePromptRole();

    void OnDestroy() override;
    std::string TypeName() const override { return "PanelRate"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    void OnEscape() override { OnClose(); }
    void OnHidden() override;

private:
    void ShowStars();
    void CloseAfterClick();
};
