/*
 * Builds live bones and slots from shared data, then turns local poses into world transforms and
 * those into a list of images to draw. Changes to a bone's local values or to rootTransform show
 * up in the draw items only after UpdateWorldTransform has run. Slot attachments and colours are
 * read directly when the items are collected.
 */
#include "engine/skeleton/Skeleton.h"

namespace engine {

// Bones keep pointers into the data set, so data_ must hold it for as long as they live. The world
// transforms are computed once here so that a new skeleton can be drawn straight away.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones.size());
    for (const BoneData& bone : data_->bones) bones_.emplace_back(bone);
    slots_.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) slots_.emplace_back(slot);
    UpdateWorldTransform();
}

namespace {
// Works for const and mutable lists alike.
template <class Parts>
auto FindByName(Parts& parts, std::string_view name) -> decltype(&parts.front()) {
    // A linear scan; the first part with the name wins.
    for (auto& part : parts) {
        if (part.name() == name) return &part;
    }
    return nullptr;
}
}  // namespace

Bone* Skeleton::FindBone(std::string_view name) { return FindByName(bones_, name); }
const Bone* Skeleton::FindBone(std::string_view name) const {
    return FindByName(bones_, name);
}
Slot* Skeleton::FindSlot(std::string_view name) { return FindByName(slots_, name); }

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) slot.SetToSetupPose();
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    return slot != nullptr && slot->SetAttachment(attachmentName);
}

// Parents come before their children in the data, so one pass in order suffices.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) {
        int parent = bone.data().parentIndex;
        // The parent's world_ must already be this pass's value. With no rotation or scaling, a
        // parent at (10, 0) and a child at local (5, 0) put the child at (15, 0).
        const Affine2D& parentWorld = parent >= 0 ? bones_[static_cast<size_t>(parent)].world_ : rootTransform;
        bone.world_ = parentWorld * bone.LocalMatrix();
    }
}

// Appends to `out` without clearing it, so several skeletons can share one list.
void Skeleton::CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2D& toTarget) const {
    for (const Slot& slot : slots_) {
        const AttachmentData* attachment = slot.attachment();
        if (attachment == nullptr) continue;
        const Bone& bone = bones_[static_cast<size_t>(slot.data().boneIndex)];
        SkeletonDrawItem item;
        item.slot = &slot.data();
        item.attachment = attachment;
        // Reads right to left: attachment to bone, bone to skeleton, skeleton to target.
        item.transform = toTarget * bone.worldTransform() * attachment->LocalMatrix();
        item.color = slot.color * color;
        out.push_back(item);
    }
}

}  // namespace engine
