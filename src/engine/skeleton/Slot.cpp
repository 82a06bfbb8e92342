/*
 * Chooses which of a slot's attachments is shown, held as an index into the slot data's list with
 * -1 for none.
 */
#include "engine/skeleton/Slot.h"

namespace engine {

const AttachmentData* Slot::attachment() const {
    return attachment_ >= 0 ? &data_->attachments[static_cast<size_t>(attachment_)] : nullptr;
}

void Slot::SetAttachmentIndex(int index) {
    // attachment() tests only the sign, so an index past the end must become -1 here.
    bool known = index >= 0 && index < static_cast<int>(data_->attachments.size());
    attachment_ = known ? index : -1;
}

bool Slot::SetAttachment(std::string_view attachmentName) {
    if (attachmentName.empty()) {
        attachment_ = -1;
        return true;
    }
    int index = data_->FindAttachment(attachmentName);
    if (index < 0) return false;
    attachment_ = index;
    return true;
}

void Slot::SetToSetupPose() {
    color = data_->color;
    attachment_ = data_->setupAttachment;
}

}  // namespace engine
