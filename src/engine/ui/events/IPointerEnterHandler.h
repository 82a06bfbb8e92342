#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace engine {

// Implemented by components that react when the pointer moves onto the object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

}  // namespace engine
