/*
 * Keeps a coin total for display and redraws its label whenever SetCoin replaces the total or a
 * game-over coin event adds to it. The listener lives from Start to OnDestroy.
 */
#include "game/economy/PopupWinCoin.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"

void PopupWinCoin::SetCoin(std::int64_t coin) {
    originalPlayerCoinEarn = coin;
    Show();
}

void PopupWinCoin::OnCoinChangeGameOver(std::int32_t addenCoin) {
    // Adds to the displayed figure only: after SetCoin(500), an event of 20 shows 520, and the
    // profile is not touched here.
    originalPlayerCoinEarn += addenCoin;
    Show();
}

void PopupWinCoin::Start() {
    EventDispacher<std::int32_t>::AddListener(EventName::On_Coin_Changed_At_GameOver,
                                              Callback<std::int32_t>(this, &PopupWinCoin::OnCoinChangeGameOver));
    listening_ = true;
}

void PopupWinCoin::OnDestroy() {
    // An object destroyed before Start ran has no listener to remove.
    if (!listening_) return;
    // Names the same object and method as in Start; a listener left behind would be called on a
    // destroyed popup.
    EventDispacher<std::int32_t>::RemoveListener(EventName::On_Coin_Changed_At_GameOver,
                                                 Callback<std::int32_t>(this, &PopupWinCoin::OnCoinChangeGameOver));
}

void PopupWinCoin::Show() {
    if (engine::Text* label = coinText.get()) label->text = std::to_string(originalPlayerCoinEarn);
}

void PopupWinCoin::WriteState(nlohmann::json& out) const {
    out["originalPlayerCoinEarn"] = originalPlayerCoinEarn;
    out["coinText"] = coinText ? coinText->text : "";
}
