/*
 * Counts rings under a mutex, so that a wait compares numbers and cannot miss a ring that came
 * just before it began.
 */
#include "server/FeedBell.h"

namespace server {

uint64_t FeedBell::Mark() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return rings_;
}

void FeedBell::Ring() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++rings_;
    }
    rung_.notify_all();
}

bool FeedBell::WaitAfter(uint64_t mark, std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex_);
    // With mark 5, a count already at 6 returns at once, without sleeping.
    rung_.wait_until(lock, until, [&] { return closed_ || rings_ != mark; });
    return !closed_;
}

void FeedBell::Close() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    rung_.notify_all();
}

void FeedBell::Open() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = false;
}

}  // namespace server
