#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class PenItem;

// The gift of the level-up panel: one or two hints, or a pen the player does not have yet.
// Chapter mode asks a rewarded video for it and lets the player decline; Online mode gives it.
class LevelUpGift : public engine::Component {
public:
    engine::Ref<engine::GameObject> titleUnlockPen, titleLevelUp;
    engine::Ref<engine::GameObject> getItOffline, getItOnline;
    engine::Ref<engine::GameObject> giftPen, giftCoinOrHint;
    engine::Ref<engine::Image> imagePrizePen, imagePrize;
    engine::Ref<engine::Button> button;
    std::string hint = "UI/Gifts/hint_bulb";
    std::string pen = "UI/Gifts/pen";
    engine::Ref<engine::Text> text;
    std::int32_t percent = 0;
    std::int32_t newIndexPen = -1;
    // The sample stroke of giftPen's drawing: the offered pen's stroke template.
    std::shared_ptr<const engine::Template> sampleStroke;
    engine::MainThreadQueue ExecuteOnMainThread;

    void Start() override;
    void Update() override;

    void Onclick();
    void OnNoThankClick();

    std::string TypeName() const override { return "LevelUpGift"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ChooseChapterGift();
    void ChooseOnlineGift();
    void ShowHintGift(int count);
    void ShowPenGift(PenItem& offered);
    void GrantChapterGift();
    void GrantOnlineGift();
    void GrantOfferedPen();
    void Claimed();
};
