#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawItem.h"
#include "engine/skeleton/Slot.h"

namespace engine {

// A live pose of a data set: bones with local and world transforms, slots with colours
// and attachments, and a skeleton-wide colour whose alpha is the whole figure's opacity.
// Animations write local values; UpdateWorldTransform turns them into world transforms.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }  // in draw order
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);

    // Tint and opacity of the whole figure, multiplied into every slot's colour.
    Color color = Color::White();
    // Where the root bones hang: position, rotation and scale (a negative scale mirrors).
    Affine2D rootTransform;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Shows the named attachment in the named slot (an empty name shows nothing);
    // false when either name is unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    // Recomputes every bone's world transform from the hierarchy.
    void UpdateWorldTransform();

    // The images to draw, back to front, mapped into a target space by `toTarget`.
    void CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2D& toTarget = {}) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
