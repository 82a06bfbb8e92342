#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoneFollower;
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine

// The attention animation of the four-times-the-coins button: a speech bubble in its slot, then
// the idle animation and, 3 s after each idle, the second idle, the bubble following one bone
// or the other.
class CoinX4Animation : public engine::Component {
public:
    static constexpr float kPauseSeconds = 3.0f;

    engine::Ref<engine::SkeletonGraphic> skeletonAnimation;
    engine::Ref<engine::BoneFollower> boneFollower;
    std::string dialogSlot = "dialog";
    std::string dialogAttackment = "dialog";
    std::string coinX4IdleAnim = "idle";
    std::string coinX4Idle1Anim = "idle1";
    std::string bone1 = "bone1";
    std::string bone2 = "bone2";

    void Start() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void OnComplete(engine::TrackEntry& entry);
    engine::Routine PlayIdle1Later();
    std::uint64_t listener_ = 0;
    bool listening_ = false;
};
