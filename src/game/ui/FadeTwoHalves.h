#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/FadeScene.h"

// A transition whose overlay is two halves that stretch and shrink vertically together.
class FadeTwoHalves : public FadeScene {
public:
    engine::Ref<engine::GameObject> obj1;
    engine::Ref<engine::GameObject> obj2;

    void WriteState(nlohmann::json& out) const override;

protected:
    // Both halves' vertical scale to `end`, linear; `then` runs when obj2's tween ends.
    void ScaleBoth(float end, float seconds, std::function<void()> then);
};
