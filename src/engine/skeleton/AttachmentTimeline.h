#pragma once
#include <vector>

#include "engine/skeleton/Keyframe.h"

namespace engine {

class Skeleton;

// Which attachment one slot shows over time (an index into the slot's attachments, -1
// for none). The change happens exactly at each key's time; curves do not apply.
class AttachmentTimeline {
public:
    AttachmentTimeline(int slotIndex, std::vector<Keyframe<int>> keys)
        : slotIndex_(slotIndex), keys_(std::move(keys)) {}

    int slotIndex() const { return slotIndex_; }
    const std::vector<Keyframe<int>>& keys() const { return keys_; }

    int ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const;
    void ResetToSetup(Skeleton& skeleton) const;

private:
    int slotIndex_;
    std::vector<Keyframe<int>> keys_;
};

}  // namespace engine
