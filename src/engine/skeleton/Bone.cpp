/*
 * Restores the local pose from the bone's data; the world transform stays unchanged until
 * Skeleton::UpdateWorldTransform.
 */
#include "engine/skeleton/Bone.h"

namespace engine {

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

}  // namespace engine
