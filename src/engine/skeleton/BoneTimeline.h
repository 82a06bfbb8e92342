#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/skeleton/Keyframe.h"

namespace engine {

class Skeleton;

// Keys for one property of one bone. Values are relative to the setup pose: translate
// adds (x, y), rotate adds degrees (value.x; 0 to 360 turns once, no shortest-way
// wrapping), scale multiplies (x, y).
class BoneTimeline {
public:
    enum class Property { Translate, Rotate, Scale };

    BoneTimeline(int boneIndex, Property property, std::vector<Keyframe<Vec2>> keys)
        : boneIndex_(boneIndex), property_(property), keys_(std::move(keys)) {}

    int boneIndex() const { return boneIndex_; }
    Property property() const { return property_; }
    const std::vector<Keyframe<Vec2>>& keys() const { return keys_; }

    Vec2 ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const;
    // Puts the property back to the bone's setup value.
    void ResetToSetup(Skeleton& skeleton) const;

private:
    int boneIndex_;
    Property property_;
    std::vector<Keyframe<Vec2>> keys_;
};

}  // namespace engine
