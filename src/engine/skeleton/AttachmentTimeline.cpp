/*
 * Samples the keyed attachment index at a given time and writes it to one slot, or puts back the
 * index from that slot's setup data.
 */
#include "engine/skeleton/AttachmentTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

int AttachmentTimeline::ValueAt(float time) const {
    // Indices cannot be blended: on a linear curve, halfway from 2 to 5 still gives 2.
    return SampleKeyframes(keys_, time, [](int a, int b, float t) { return t >= 1.f ? b : a; });
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float time) const {
    skeleton.slots()[static_cast<size_t>(slotIndex_)].SetAttachmentIndex(ValueAt(time));
}

void AttachmentTimeline::ResetToSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex_)];
    slot.SetAttachmentIndex(slot.data().setupAttachment);
}

}  // namespace engine
