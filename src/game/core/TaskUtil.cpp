/*
 * Takes the action by value into the routine, which keeps it alive while the wait is suspended.
 */
#include "game/core/TaskUtil.h"

namespace {

engine::Routine WaitThenRun(std::function<void()> action, double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (action) action();
}

}  // namespace

engine::RoutineHandle TaskUtil::Delay(engine::Component& component, std::function<void()> action, double seconds) {
    return component.StartRoutine(WaitThenRun(std::move(action), seconds));
}
