/*
 * Fills the more-hints notice from the hint balance kept by PenManager and leads on to the hint
 * shop. LoadPanelMoreHint opens the panel, chooses between an empty and a filled look by the
 * balance, and takes its fixed texts from Entry, which prefers the player's language to English.
 * The shop itself is opened by the openHintShop callback.
 */
#include "game/economy/PanelMoreController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "game/drawing/CommentText.h"
#include "game/economy/PenManager.h"

namespace {

void SetText(engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

std::vector<std::string> PanelMoreController::DefaultStrings() {
    // The index constants run up to 11 with gaps between them, so the list needs 12 slots. Slots
    // without a constant stay empty, and DefaultTerms must use the same indexes.
    std::vector<std::string> texts(12);
    texts[kTitle] = "MORE HINT";
    texts[kUsedUp] = "You used up all your HINT !!!";
    texts[kCheckShop] = "Check Shop";
    texts[kGetItNow] = "Get it now";
    texts[kNeedIt] = "You will need it to skip level\r\nyou doesn't like or too hard to draw\r\nyou will find them in the market";
    texts[kWantMore] = "If you want more \r\nyou will find them in the market";
    return texts;
}

std::vector<std::string> PanelMoreController::DefaultTerms() {
    std::vector<std::string> terms(12);
    terms[kTitle] = "MORE_HINT_TITLE";
    terms[kUsedUp] = "MORE_HINT_USED_UP";
    terms[kCheckShop] = "MORE_HINT_CHECK_SHOP";
    terms[kGetItNow] = "MORE_HINT_GET_IT_NOW";
    terms[kNeedIt] = "MORE_HINT_NEED_IT";
    terms[kWantMore] = "MORE_HINT_WANT_MORE";
    return terms;
}

// Gives 0 when there is no PenManager or no user data yet, so the notice then takes its empty
// form.
std::int64_t PanelMoreController::HintBalance() {
    const PenManager* pens = PenManager::instance();
    return pens && pens->dataOfUser ? pens->dataOfUser->hint : 0;
}

// The English text (its lines broken by plain newlines) wherever the player's language has none.
std::string PanelMoreController::Entry(size_t index) const {
    // An index past the end gives an empty text instead of reading out of range, which matters
    // because both lists are public and can be replaced.
    std::string english = index < ListStringMore1.size() ? ListStringMore1[index] : std::string();
    // Turns "\r\n" into "\n", so the default texts break each line once.
    std::erase(english, '\r');
    if (index >= ListTermsMore1.size() || ListTermsMore1[index].empty()) return english;
    std::string shown = engine::Localization::GetTranslation(ListTermsMore1[index]);
    return shown.empty() ? english : shown;
}

void PanelMoreController::LoadPanelMoreHint() {
    OpenPanel();
    const std::int64_t balance = HintBalance();
    // A negative balance counts as empty too, though it is still shown as it stands.
    const bool empty = balance <= 0;
    SetShown(ItemHint0, empty);
    SetShown(ItemHint, !empty);
    if (empty) {
        SetText(txtHint0, std::to_string(balance));
        SetText(txtDesCription, Entry(kUsedUp));
        SetText(txtDesCription2, Entry(kNeedIt));
        SetText(txtBtnPanelMore, Entry(kCheckShop));
    } else {
        SetText(txtHint, std::to_string(balance));
        std::string youHave = engine::Localization::GetTranslation(termYouHave);
        // The English fallback keeps the same [...] mark, which Fill needs as the place for the
        // balance.
        if (youHave.empty()) youHave = "You have [...] HINT !!!";
        SetText(txtDesCription, CommentText::Fill(youHave, std::to_string(balance)));
        SetText(txtDesCription2, Entry(kWantMore));
        SetText(txtBtnPanelMore, Entry(kGetItNow));
    }
    currentTypeMoreCoin = typePanelMoreCoin::hint;
    SetText(txtTitle, Entry(kTitle));
}

void PanelMoreController::OnClose() { ClosePanel(); }

void PanelMoreController::btnGet() {
    // Presses made before the opening animation has finished are ignored. After that the notice
    // closes first and the shop opens second.
    if (!isCompleteAnimOpen) return;
    OnClose();
    if (openHintShop) openHintShop();
}

void PanelMoreController::WriteState(nlohmann::json& out) const {
    AnimatedPanel::WriteState(out);
    out["currentTypeMoreCoin"] = static_cast<int>(currentTypeMoreCoin);
}
