#pragma once
#include <array>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/skeleton/AttachmentData.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

// One image to draw for a skeleton, in draw order: what the renderer needs.
struct SkeletonDrawItem {
    const SlotData* slot = nullptr;
    const AttachmentData* attachment = nullptr;  // attachment->image is the resource path
    // From the attachment's own space (units, y up, origin at its pivot) to the target space.
    Affine2D transform;
    // Slot colour times skeleton colour (alpha included).
    Color color = Color::White();

    // The image's corners in the target space, in the order top-left, top-right,
    // bottom-right, bottom-left: texture coordinates (0,0), (1,0), (1,1), (0,1).
    std::array<Vec2, 4> Corners() const {
        float left = -attachment->pivotX * attachment->width;
        float right = left + attachment->width;
        float bottom = -attachment->pivotY * attachment->height;
        float top = bottom + attachment->height;
        return {transform.Apply({left, top}), transform.Apply({right, top}), transform.Apply({right, bottom}),
                transform.Apply({left, bottom})};
    }
};

}  // namespace engine
