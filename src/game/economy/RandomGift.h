#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/GiftType.h"

class GiftItem;

// The prizes of the random gift's boxes: dealt at random each time the panel opens, and the
// count of boxes opened in the current key round. The first one created is the registered one.
class RandomGift : public engine::Component {
public:
    using GiftType = ::GiftType;
    static constexpr int kKeysPerRound = 3;

    std::vector<engine::Ref<GiftItem>> listGiftItem;
    std::int32_t click = 0;
    std::string coin = "UI/coin";
    std::string hint = "UI/Gifts/hint_bulb";
    std::vector<GiftType> giftTypes;
    std::int32_t newIndexPen = -1;

    static RandomGift* instance();

    void RandomGiftItem();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "RandomGift"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShuffleGiftTypes();
};
