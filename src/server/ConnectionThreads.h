#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace server {

// The HTTP library's task queue with a thread per connection instead of a fixed pool: a
// client that is slow or idle holds its own thread only, never a turn of the others. How many
// connections live at once is bounded by the server; the costly work by the recognition gate.
class ConnectionThreads : public httplib::TaskQueue {
public:
    ConnectionThreads() = default;
    ~ConnectionThreads() override { shutdown(); }
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    void enqueue(std::function<void()> connection) override;
    // Waits until every connection's thread has ended.
    void shutdown() override;

    // True while a connection runs on the accepting thread because no thread could be made:
    // it is then only to be refused, quickly.
    static bool RunningOnAcceptingThread();

private:
    struct Running {
        std::mutex mutex;
        std::condition_variable ended;
        size_t count = 0;
    };
    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

}  // namespace server
