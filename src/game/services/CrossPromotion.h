#pragma once

namespace engine {
class GameObject;
}

// The cross-promotion panel as Bridge reaches it (ZOcrossinstall fills this role through
// ComponentSlot<CrossPromotion>).
class CrossPromotion {
public:
    virtual ~CrossPromotion() = default;
    virtual void ShowCrossAds(engine::GameObject& container, float delayShow) = 0;
    virtual void HideAds() = 0;
};
