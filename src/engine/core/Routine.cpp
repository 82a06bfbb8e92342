/*
 * Records in a coroutine's promise what it waits for, and runs awaited routines in place. The
 * timed and conditional waits just store a RoutineWait, which RoutineScheduler reads later to
 * decide when to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/platform/Log.h"

namespace engine {

// The exception ends here: the routine then counts as done, so one that awaits it carries on as
// after a normal finish.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

bool Routine::await_suspend(Handle parent) {
    Handle child = release();
    parent.promise().child = child;
    parent.promise().wait = {RoutineWait::Kind::Child};
    child.resume();
    // True keeps the parent suspended with the child linked. A child that ended without waiting is
    // unlinked before destroy, or the promise destructor would destroy it again.
    if (!child.done()) return true;
    parent.promise().child = nullptr;
    parent.promise().wait = {};
    child.destroy();
    return false;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, routine_detail::FrameNow()};
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // At game time 10.0, a wait of 0.5 stores until = 10.5.
    h.promise().wait = {RoutineWait::Kind::GameSeconds, routine_detail::GameTimeNow() + seconds,
                        routine_detail::FrameNow()};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::RealSeconds, routine_detail::RealTimeNow() + seconds,
                        routine_detail::FrameNow()};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Until, 0, routine_detail::FrameNow(), condition};
}

bool RoutineHandle::IsRunning() const {
    return valid() && RoutineScheduler::Current() && RoutineScheduler::Current()->IsRunning(id);
}

}  // namespace engine
