#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace engine {

// Implemented by components that react when the pointer of a drag that began on the object is released.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
