#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/Keyframe.h"

namespace engine {

class Skeleton;

// Keys for the colour (tint and opacity) of one slot; values replace the slot colour.
class SlotColorTimeline {
public:
    SlotColorTimeline(int slotIndex, std::vector<Keyframe<Color>> keys)
        : slotIndex_(slotIndex), keys_(std::move(keys)) {}

    int slotIndex() const { return slotIndex_; }
    const std::vector<Keyframe<Color>>& keys() const { return keys_; }

    Color ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const;
    void ResetToSetup(Skeleton& skeleton) const;

private:
    int slotIndex_;
    std::vector<Keyframe<Color>> keys_;
};

}  // namespace engine
