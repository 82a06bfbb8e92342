#pragma once
#include <string>

#include "engine/math/Affine2D.h"

namespace engine {

// An image that a slot can show: the image resource, its size in skeleton units and
// where it sits on the slot's bone. The pivot is the point of the image (0..1 from the
// left and from the bottom) that lands on the attachment's position.
struct AttachmentData {
    std::string name;
    std::string image;  // resource path under data/, without extension
    float width = 0, height = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float pivotX = 0.5f, pivotY = 0.5f;

    // From the attachment's own space (origin at the pivot) to its bone's space.
    Affine2D LocalMatrix() const { return Affine2D::Trs({x, y}, rotation, {scaleX, scaleY}); }
};

}  // namespace engine
