/*
 * Copies a bone's world position and rotation onto the owning object, looking the bone up by name
 * on each call; without a graphic, skeleton or matching bone it returns false and moves nothing.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Transform.h"

namespace engine {

bool BoneFollower::SetBone(const std::string& name) {
    SkeletonGraphic* graphic = skeletonGraphic.get();
    // Checked before boneName is assigned, so a failed call goes on following the previous bone.
    if (!graphic || !graphic->skeleton() || !graphic->skeleton()->FindBone(name)) return false;
    boneName = name;
    Follow();
    return true;
}

bool BoneFollower::Follow() {
    SkeletonGraphic* graphic = skeletonGraphic.get();
    if (!graphic || !graphic->skeleton() || !graphic->skeleton()->FindBone(boneName)) return false;
    Affine2D bone = graphic->BoneToWorld(boneName);
    if (followPosition) {
        // The bone's transform is two-dimensional, so the object keeps its own z.
        Vec3 position = transform().position();
        transform().SetPosition({bone.tx, bone.ty, position.z});
    }
    if (followRotation) transform().SetRotation(bone.RotationDegrees());
    return true;
}

void BoneFollower::WriteState(nlohmann::json& out) const {
    out["boneName"] = boneName;
    out["followPosition"] = followPosition;
    out["followRotation"] = followRotation;
}

}  // namespace engine
