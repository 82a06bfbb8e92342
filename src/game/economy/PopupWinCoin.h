#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// The coin label of the Chapter win popup: shows the balance when the popup opens and counts
// up by each coin icon's share as it lands ("On_Coin_Changed_At_GameOver").
class PopupWinCoin : public engine::Component {
public:
    engine::Ref<engine::Text> coinText;
    std::int64_t originalPlayerCoinEarn = 0;

    void SetCoin(std::int64_t coin);
    void OnCoinChangeGameOver(std::int32_t addenCoin);

    void Start() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void Show();
    bool listening_ = false;
};
