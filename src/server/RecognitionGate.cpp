/*
 * Limits concurrent work by counting slots under one mutex: a Pass waits for room when built and
 * frees its slot when destroyed.
 */
#include "server/RecognitionGate.h"

#include <algorithm>

namespace server {

// At least two slots, so heavy work always leaves one: 5 gives 2 heavy, 0 gives 2 with 1 heavy.
RecognitionGate::RecognitionGate(size_t slots)
    : slots_(std::max<size_t>(slots, 2)), heavySlots_(std::max<size_t>(slots_ / 2, 1)) {}

RecognitionGate::Pass::Pass(RecognitionGate& gate, bool heavy) : gate_(gate), heavy_(heavy) {
    std::unique_lock lock(gate_.mutex_);
    gate_.freed_.wait(lock, [this] {
        return gate_.busy_ < gate_.slots_ && (!heavy_ || gate_.heavyBusy_ < gate_.heavySlots_);
    });
    ++gate_.busy_;
    if (heavy_) ++gate_.heavyBusy_;
}

RecognitionGate::Pass::~Pass() {
    {
        std::lock_guard lock(gate_.mutex_);
        --gate_.busy_;
        if (heavy_) --gate_.heavyBusy_;
    }
    // Waiters have different conditions; waking just one could pick a heavy one that still cannot
    // go.
    gate_.freed_.notify_all();
}

}  // namespace server
