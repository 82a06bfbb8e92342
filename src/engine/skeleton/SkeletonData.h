#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

// One authored data set: the bone hierarchy (parents before children), the slots in
// draw order with their attachments, and the animations. Loaded by SkeletonDataLoader,
// shared read-only by every skeleton made from it.
class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations;

    const BoneData* FindBone(std::string_view boneName) const;
    const SlotData* FindSlot(std::string_view slotName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
    // The authored time of an event in an animation; none when either is missing.
    std::optional<float> FindEventTime(std::string_view animationName, std::string_view eventName) const;
};

}  // namespace engine
