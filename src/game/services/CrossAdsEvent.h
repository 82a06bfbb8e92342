#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A screen's place for the cross-promotion panel: shows it there (through Bridge, the TV
// coming up after kShowDelay) and hides it again.
class CrossAdsEvent : public engine::Component {
public:
    static constexpr float kShowDelay = 0.5f;

    engine::Ref<engine::GameObject> container;

    void ShowCrossAds();
    void HideCrossAds();

    std::string TypeName() const override { return "CrossAdsEvent"; }
    void WriteState(nlohmann::json& out) const override;
};
