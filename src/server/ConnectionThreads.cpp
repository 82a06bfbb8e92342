/*
 * Counts live connection threads under a mutex, from before each starts until its work ends, and
 * shutdown waits for the count to reach zero.
 */
#include "server/ConnectionThreads.h"

#include <system_error>
#include <thread>

namespace server {
namespace {
thread_local bool onAcceptingThread = false;
}  // namespace

void ConnectionThreads::enqueue(std::function<void()> connection) {
    // Shared, so that the task is still here to run below when the thread cannot be made.
    auto task = std::make_shared<std::function<void()>>(std::move(connection));
    {
        std::lock_guard lock(running_->mutex);
        ++running_->count;
    }
    try {
        // Copying running_ keeps the mutex alive for a thread that is still leaving after
        // shutdown.
        std::thread([running = running_, task] {
            (*task)();
            std::lock_guard lock(running->mutex);
            --running->count;
            running->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(running_->mutex);
            --running_->count;
        }
        onAcceptingThread = true;
        (*task)();
        onAcceptingThread = false;
    }
}

void ConnectionThreads::shutdown() {
    std::unique_lock lock(running_->mutex);
    running_->ended.wait(lock, [this] { return running_->count == 0; });
}

bool ConnectionThreads::RunningOnAcceptingThread() { return onAcceptingThread; }

}  // namespace server
