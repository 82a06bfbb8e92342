#pragma once
#include "engine/math/Affine2D.h"
#include "engine/skeleton/BoneData.h"

namespace engine {

// A bone of a live skeleton: its current local pose and, after
// Skeleton::UpdateWorldTransform, its transform in skeleton space.
class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { SetToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }

    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;

    void SetToSetupPose();
    Affine2D LocalMatrix() const { return Affine2D::Trs({x, y}, rotation, {scaleX, scaleY}); }

    // From the bone's own space to skeleton space.
    const Affine2D& worldTransform() const { return world_; }
    Vec2 worldPosition() const { return {world_.tx, world_.ty}; }
    float worldRotation() const { return world_.RotationDegrees(); }
    Vec2 worldScale() const { return world_.Scale(); }

private:
    friend class Skeleton;
    const BoneData* data_;
    Affine2D world_;
};

}  // namespace engine
