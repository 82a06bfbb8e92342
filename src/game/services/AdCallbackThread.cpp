/*
 * Runs posted callbacks one after another, in the order of posting, on a worker that sleeps while
 * the queue is empty.
 */
#include "game/services/AdCallbackThread.h"

// worker_ is the last member, so the mutex and the queue exist before the thread uses them.
AdCallbackThread::AdCallbackThread() : worker_([this] { Work(); }) {}

AdCallbackThread::~AdCallbackThread() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AdCallbackThread::Post(std::function<void()> callback) {
    {
        std::lock_guard guard(mutex_);
        callbacks_.push_back(std::move(callback));
    }
    wake_.notify_one();
}

void AdCallbackThread::WaitUntilIdle() {
    std::unique_lock guard(mutex_);
    idle_.wait(guard, [this] { return callbacks_.empty() && !busy_; });
}

void AdCallbackThread::Work() {
    std::unique_lock guard(mutex_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || !callbacks_.empty(); });
        // An empty queue here means stopping, so callbacks still queued run before the thread
        // ends.
        if (callbacks_.empty()) return;
        std::function<void()> callback = std::move(callbacks_.front());
        callbacks_.pop_front();
        busy_ = true;
        // Unlocked so that the callback can itself call Post.
        guard.unlock();
        callback();
        guard.lock();
        busy_ = false;
        if (callbacks_.empty()) idle_.notify_all();
    }
}
