#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace engine {

// Implemented by components that react when the pointer leaves the object.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

}  // namespace engine
