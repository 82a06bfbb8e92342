#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Actions handed over from other threads (ad callbacks, service replies) to run on the main
// thread. Appending and draining exclude each other; actions run outside the lock, so an
// action may queue another (it runs at the next drain).
class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }

    // Runs every action queued so far, in order; returns how many ran.
    size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(actions_);
        }
        for (auto& action : batch) action();
        return batch.size();
    }

    size_t Pending() const {
        std::lock_guard lock(mutex_);
        return actions_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace engine
