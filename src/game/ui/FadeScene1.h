#pragma once
#include "engine/math/Vec2.h"
#include "game/ui/FadeScene.h"

namespace engine {
class Transform;
}

// A panel that folds away vertically to uncover the screen and unfolds to cover it.
class FadeScene1 : public FadeScene {
public:
    engine::Transform* rectTransform = nullptr;  // the overlay's rectangle; its own when not set
    engine::Vec2 pivot;                          // remembered when the component starts

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    void SetPivot(float x, float y);

    void Start() override;
    std::string TypeName() const override { return "FadeScene1"; }
    void WriteState(nlohmann::json& out) const override;
};
