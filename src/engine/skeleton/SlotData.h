#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/AttachmentData.h"

namespace engine {

// A drawing place on a bone: its setup colour, the attachments it can show and the one
// it shows in the setup pose. Slots are drawn in the order of their index.
struct SlotData {
    std::string name;
    int index = 0;
    int boneIndex = 0;
    Color color = Color::White();
    std::vector<AttachmentData> attachments;
    int setupAttachment = -1;  // index into attachments, -1 for none

    // Index of the attachment with that name, -1 when the slot has none of that name.
    int FindAttachment(std::string_view attachmentName) const {
        for (size_t i = 0; i < attachments.size(); ++i) {
            if (attachments[i].name == attachmentName) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace engine
