/*
 * Samples one slot's colour keys at a given time and writes the result over the live colour, or
 * puts the setup colour back.
 */
#include "engine/skeleton/SlotColorTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

Color SlotColorTimeline::ValueAt(float time) const {
    return SampleKeyframes(keys_, time, [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
}

void SlotColorTimeline::Apply(Skeleton& skeleton, float time) const {
    // slotIndex_ must be a valid index in this skeleton.
    skeleton.slots()[static_cast<size_t>(slotIndex_)].color = ValueAt(time);
}

void SlotColorTimeline::ResetToSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex_)];
    slot.color = slot.data().color;
}

}  // namespace engine
