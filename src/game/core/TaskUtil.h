#pragma once
#include <functional>

#include "engine/core/Component.h"

// Delayed actions run on a component's routine, so they end with the component.
class TaskUtil {
public:
    // Runs action (when set) once after `seconds` of game time. Stop it before it fires with
    // component.StopRoutine(handle).
    static engine::RoutineHandle Delay(engine::Component& component, std::function<void()> action, double seconds);
};
