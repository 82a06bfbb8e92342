#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/BoneTimeline.h"
#include "engine/skeleton/SlotColorTimeline.h"

namespace engine {

class Skeleton;

// A named clip: timelines that pose bones and slots over its duration, and events in
// time order.
class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<AnimationEvent> events;  // sorted by time

    // Poses the skeleton at a time of this animation (clamped to the keys it has).
    void Apply(Skeleton& skeleton, float time) const;
    // Puts back the setup values of everything this animation moves.
    void ResetToSetup(Skeleton& skeleton) const;

    // The authored time of the first event with that name; none when there is none.
    std::optional<float> FindEventTime(std::string_view eventName) const;
};

}  // namespace engine
