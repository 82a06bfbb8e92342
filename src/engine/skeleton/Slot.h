#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

// A slot of a live skeleton: its current colour and the attachment it shows.
class Slot {
public:
    explicit Slot(const SlotData& data) : data_(&data) { SetToSetupPose(); }

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }

    Color color = Color::White();

    // None when the slot shows nothing.
    const AttachmentData* attachment() const;
    int attachmentIndex() const { return attachment_; }
    // -1 hides the slot's image; an index outside the slot's attachments does the same.
    void SetAttachmentIndex(int index);
    // An empty name hides the image; false (and no change) when the slot has no such attachment.
    bool SetAttachment(std::string_view attachmentName);

    void SetToSetupPose();

private:
    const SlotData* data_;
    int attachment_ = -1;
};

}  // namespace engine
