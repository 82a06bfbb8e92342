/*
 * Samples the keys at a time and combines the result with the bone's setup pose, writing only the
 * one local property this timeline drives. World transforms are not touched here, so
 * Skeleton::UpdateWorldTransform has to run after the timelines.
 */
#include "engine/skeleton/BoneTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

Vec2 BoneTimeline::ValueAt(float time) const {
    return SampleKeyframes(keys_, time, [](Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); });
}

void BoneTimeline::Apply(Skeleton& skeleton, float time) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(boneIndex_)];
    const BoneData& setup = bone.data();
    Vec2 value = ValueAt(time);
    switch (property_) {
        case Property::Translate:
            // Starts from the setup value, not the current one, so applying twice does not add up:
            // setup 10 with key 5 gives 15 each time.
            bone.x = setup.x + value.x;
            bone.y = setup.y + value.y;
            break;
        case Property::Rotate:
            bone.rotation = setup.rotation + value.x;
            break;
        case Property::Scale:
            // A key of 1 keeps the setup scale; setup 2 with key 1.5 gives 3.
            bone.scaleX = setup.scaleX * value.x;
            bone.scaleY = setup.scaleY * value.y;
            break;
    }
}

void BoneTimeline::ResetToSetup(Skeleton& skeleton) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(boneIndex_)];
    const BoneData& setup = bone.data();
    switch (property_) {
        case Property::Translate:
            bone.x = setup.x;
            bone.y = setup.y;
            break;
        case Property::Rotate:
            bone.rotation = setup.rotation;
            break;
        case Property::Scale:
            bone.scaleX = setup.scaleX;
            bone.scaleY = setup.scaleY;
            break;
    }
}

}  // namespace engine
