#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/economy/TypePanelMoreCoin.h"
#include "game/ui/AnimatedPanel.h"

// The more-hints notice: the hint balance on a hint picture (an empty one at 0), a line that
// says what it is worth, and a button into the hint shop.
class PanelMoreController : public AnimatedPanel {
public:
    static constexpr size_t kTitle = 0, kUsedUp = 3, kCheckShop = 7, kGetItNow = 8, kNeedIt = 9, kWantMore = 11;

    engine::Ref<engine::Text> txtTitle, txtDesCription, txtDesCription2, txtBtnPanelMore;
    engine::Ref<engine::GameObject> ItemHint, ItemHint0;
    engine::Ref<engine::Text> txtHint, txtHint0;
    typePanelMoreCoin currentTypeMoreCoin = typePanelMoreCoin::hint;
    // The notice's texts in English, by index; each is shown through its term in the player's
    // language (ListTermsMore1 at the same index).
    std::vector<std::string> ListStringMore1 = DefaultStrings();
    std::vector<std::string> ListTermsMore1 = DefaultTerms();
    // "You have [...] HINT !!!" in the player's language.
    std::string termYouHave = "MORE_HINT_YOU_HAVE";
    // Opens the hint shop of the screen the notice is on.
    std::function<void()> openHintShop;

    static std::vector<std::string> DefaultStrings();
    static std::vector<std::string> DefaultTerms();

    void LoadPanelMoreHint();
    void btnGet();
    void OnClose();

    std::string TypeName() const override { return "PanelMoreController"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    void OnEscape() override { OnClose(); }

private:
    std::string Entry(size_t index) const;
    static std::int64_t HintBalance();
};
