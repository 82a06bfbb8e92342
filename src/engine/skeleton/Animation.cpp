/*
 * Passes posing and resetting on to the clip's bone, slot colour and attachment timelines, in that
 * order, and finds events by name; the caller supplies the time.
 */
#include "engine/skeleton/Animation.h"

namespace engine {

void Animation::Apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& timeline : boneTimelines) timeline.Apply(skeleton, time);
    for (const SlotColorTimeline& timeline : colorTimelines) timeline.Apply(skeleton, time);
    for (const AttachmentTimeline& timeline : attachmentTimelines) timeline.Apply(skeleton, time);
}

void Animation::ResetToSetup(Skeleton& skeleton) const {
    for (const BoneTimeline& timeline : boneTimelines) timeline.ResetToSetup(skeleton);
    for (const SlotColorTimeline& timeline : colorTimelines) timeline.ResetToSetup(skeleton);
    for (const AttachmentTimeline& timeline : attachmentTimelines) timeline.ResetToSetup(skeleton);
}

std::optional<float> Animation::FindEventTime(std::string_view eventName) const {
    // The list is sorted by time, so the first match is also the earliest event of that name.
    for (const AnimationEvent& event : events) {
        if (event.name == eventName) return event.time;
    }
    return std::nullopt;
}

}  // namespace engine
