#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"

// The looping rhythm of a hint element: the entrance, then the idle animation again and again,
// the entrance once more after every ten idles.
class HintAnimation : public engine::Component {
public:
    std::string inAnim = "in";
    std::string idleAnim = "idle";
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::int32_t animIndex = 0;

    void Start() override;
    // What follows the completed animation.
    void OnComplete(const std::string& animation);

    std::string TypeName() const override { return "HintAnimation"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Play(const std::string& animation);
};
