#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/FadeScene.h"

// A round cover that bursts open from the middle (start, with a short hold before calling
// back) and swells shut again (end).
class FadeScene6 : public FadeScene {
public:
    engine::Ref<engine::GameObject> obj1;

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    std::string TypeName() const override { return "FadeScene6"; }
    void WriteState(nlohmann::json& out) const override;
};
