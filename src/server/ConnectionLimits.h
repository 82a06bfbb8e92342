#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// Bounds on one client connection, so that clients that are slow, idle or endless cost the
// services a thread and a known time at most, never the answers to other clients.
struct ConnectionLimits {
    // Connections served at once; each further one is answered 503 and closed.
    size_t maxConnections = 4096;
    // A request's line, headers and body must all arrive within this time of its first byte.
    std::chrono::milliseconds requestReadTime{10000};
    // Bytes of a request line and its headers.
    size_t maxHeaderBytes = 64 * 1024;
    // Bytes of a body as it comes over the wire, chunk framing included; what it decodes to is
    // held to the recognition request's own limit by the handler.
    size_t maxBodyWireBytes = 2 * 1024 * 1024 + 64 * 1024;
    // How long an answer may take to be taken up by the client.
    std::chrono::milliseconds writeTime{5000};
};

}  // namespace server
