#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>

#include "server/ConnectionLimits.h"

namespace server {

// The HTTP library's server with every connection held to the connection limits: each
// connection has a thread of its own (so idle and slow clients wait on their own), at most
// `maxConnections` are served at once (the rest are answered 503), and each request must
// arrive within its read time and byte budgets or the connection ends.
class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(const ConnectionLimits& limits = {});

    // For a handler that refused a body before reading all of it: the connection ends once
    // the answer is written, since what is left of the body cannot be taken for a request.
    static void EndConnectionAfterAnswer();

    size_t LiveConnections() const { return live_; }

private:
    bool process_and_close_socket(socket_t socket) override;
    void Serve(class ConnectionStream& stream);

    ConnectionLimits limits_;
    std::atomic<size_t> live_{0};
};

}  // namespace server
