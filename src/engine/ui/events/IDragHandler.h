#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace engine {

// Implemented by components that react when the pointer moves during a drag that began on the object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
