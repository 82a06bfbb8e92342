#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SkeletonGraphic;
}

// A box button of the random gift that only animates: it opens like a box and reveals the box
// it names, and grants nothing. Its idle replays a moment after each pass.
class GiftButton : public engine::Component {
public:
    static constexpr float kIdleRepeat = 1.667f;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string idle = "idle", click = "click";
    std::int32_t idButton = 0;
    std::int32_t indextEffect = 0;

    void OnOpen(const std::string& idAndIndextEffect);

    void Start() override;
    std::string TypeName() const override { return "GiftButton"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void PlayIdle();
    engine::Routine IdleAgainLater();
    engine::RoutineHandle idleDelay_;
};
