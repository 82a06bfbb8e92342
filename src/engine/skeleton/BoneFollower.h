#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {

// Keeps its object on a bone of a skeleton graphic: every frame, after the animations
// have advanced, the object's world position (and rotation, if asked) becomes the
// bone's. Panels use it to carry their content along with an opening animation.
class BoneFollower : public Component {
public:
    Ref<SkeletonGraphic> skeletonGraphic;
    std::string boneName;
    bool followPosition = true;
    bool followRotation = true;

    // Follows another bone (of the same graphic); false, and no change, when the graphic
    // has no bone of that name.
    bool SetBone(const std::string& name);
    // Moves the object onto the bone now; false when there is nothing to follow.
    bool Follow();

    void LateUpdate() override { Follow(); }
    std::string TypeName() const override { return "BoneFollower"; }
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
