#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The house-ad provider's own thread: ad callbacks are delivered from here, never from the
// game's main thread, as an advertising SDK does.
class AdCallbackThread {
public:
    AdCallbackThread();
    ~AdCallbackThread();
    AdCallbackThread(const AdCallbackThread&) = delete;
    AdCallbackThread& operator=(const AdCallbackThread&) = delete;

    void Post(std::function<void()> callback);
    // Blocks until every callback posted so far has run.
    void WaitUntilIdle();
    std::thread::id Id() const { return worker_.get_id(); }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> callbacks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
