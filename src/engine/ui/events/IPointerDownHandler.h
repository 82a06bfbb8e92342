#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace engine {

// Implemented by components that react when the pointer goes down on the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

}  // namespace engine
