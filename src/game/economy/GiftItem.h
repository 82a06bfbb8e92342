#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/GiftType.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

// One box of the random gift: a key opens it, it plays its opening and grants its prize.
class PanelRandomGift;
class RandomGift;

class GiftItem : public engine::Component {
public:
    static constexpr float kKeyHideDelay = 0.5f;
    static constexpr float kRevealFade = 0.1f;
    static constexpr float kMoreKeysDelay = 0.5f;
    static constexpr std::int64_t kCoinPrize = 50;
    static constexpr float kRefuseShakeDegrees = 12;
    static constexpr float kRefuseShakeSeconds = 0.08f;

    GiftType type = GiftType::coin;
    engine::Ref<engine::GameObject> hidePrize;
    engine::Ref<engine::Image> imagePrize;
    engine::Ref<engine::Image> khungItem;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string idle = "idle", click = "click";
    std::int32_t idButton = 0;
    std::int32_t indextEffect = 0;
    std::int32_t clickIndex = 0;
    bool isClick = false;

    // The box's button: "box index,effect index".
    void OnOpen(const std::string& idAndIndextEffect);
    // The staggered idle of an unopened box.
    void OnOpen();

    // The shared particle effect that a prize of that kind bursts with.
    static std::int32_t EffectFor(GiftType type);
    // Parses "box,effect"; false when the text is not two whole numbers.
    static bool ParseArgument(const std::string& idAndIndextEffect, std::int32_t& id, std::int32_t& effect);
    // Uncovers box idButton of that random gift, fades its prize in and plays the effect there.
    static void RevealBox(RandomGift* gift, PanelRandomGift* panel, std::int32_t idButton, std::int32_t indextEffect);

    std::string TypeName() const override { return "GiftItem"; }
    void WriteState(nlohmann::json& out) const override;

    // A press the box cannot take (no key left, or already open): it shakes its head.
    bool refused() const { return refusedPresses_ > 0; }

private:
    RandomGift* Gift() const;
    PanelRandomGift* Panel() const;
    void Refuse();
    void Grant();
    void OpeningDone();
    engine::Routine HideKeyLater(std::int32_t key);
    engine::Routine MoreKeysLater();

    int refusedPresses_ = 0;
};
