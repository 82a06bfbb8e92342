/*
 * Looks up bones, slots and animations by name with one shared linear search, and event times by
 * way of the animation found.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace engine {

namespace {
// Returns the first match or null. The pointer leads into the vector itself, so it holds only
// while that list is not changed.
template <class Item>
const Item* FindByName(const std::vector<Item>& items, std::string_view wanted) {
    auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.name == wanted; });
    return found == items.end() ? nullptr : &*found;
}
}  // namespace

const BoneData* SkeletonData::FindBone(std::string_view boneName) const { return FindByName(bones, boneName); }
const SlotData* SkeletonData::FindSlot(std::string_view slotName) const { return FindByName(slots, slotName); }

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    return FindByName(animations, animationName);
}

std::optional<float> SkeletonData::FindEventTime(std::string_view animationName, std::string_view eventName) const {
    const Animation* animation = FindAnimation(animationName);
    // An unknown animation gives the same empty result as an event that is not found.
    return animation ? animation->FindEventTime(eventName) : std::nullopt;
}

}  // namespace engine
