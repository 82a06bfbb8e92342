#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The surprise box's prize: a rewarded video opens the chest, a roll decides the prize, and the
// chest closes itself a few seconds after showing it.
class SupriseBox : public engine::Component {
public:
    static constexpr float kShowPrizeSeconds = 5;

    engine::Ref<engine::Image> imagePrize;
    engine::Ref<engine::Button> button;
    float timeHidePanel = kShowPrizeSeconds;
    std::string hint = "UI/Gifts/hint_bulb";
    engine::Ref<engine::Text> text;
    bool check = true;
    engine::MainThreadQueue ExecuteOnMainThread;

    void OnClick();
    // The prize of a roll from 1 to 100, granted and shown.
    void GivePrize(int roll);

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "SupriseBox"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Opened();
    void ShowHints(int count);
    bool OpenButtonReady() const;
};
