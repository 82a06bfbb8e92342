#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace server {

// Wakes the clients that long-poll a message feed when a message is published by this
// process; clients also look again now and then, for messages other processes publish to a
// shared database. Closing it ends every wait at once, so that the server stops promptly.
class FeedBell {
public:
    // A mark to wait from: rings after it wake the wait.
    uint64_t Mark() const;
    void Ring();
    // Waits until a ring after `mark`, the time limit, or Close; false once closed.
    bool WaitAfter(uint64_t mark, std::chrono::steady_clock::time_point until);
    void Close();
    void Open();

private:
    mutable std::mutex mutex_;
    std::condition_variable rung_;
    uint64_t rings_ = 0;
    bool closed_ = false;
};

}  // namespace server
