#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"
#include "game/ui/FadeScene.h"

namespace engine {
class Transform;
}

// The side-panel wipe of Chapter mode: a panel that grows over the screen (end) and shrinks
// away (start) from the bottom edge for one cover-and-uncover pair and from the top edge for
// the next. Like the curtain, it refuses to cover again until it has uncovered.
class FadeScreen7 : public FadeScene {
public:
    engine::Transform* rectTransform = nullptr;  // the panel's rectangle; its own when not set
    engine::Vec2 pivot;                          // remembered when the component starts
    std::int32_t index = 0;                      // uncovers finished
    bool animation = false;                      // covering, or covered

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    void SetPivot(float x, float y);

    void Start() override;
    std::string TypeName() const override { return "FadeScreen7"; }
    void WriteState(nlohmann::json& out) const override;

private:
    // Bottom edge after an even number of uncovers, top edge after an odd one.
    void PivotForNextWipe() { SetPivot(pivot.x, index % 2 != 0 ? 1.f : 0.f); }
};
