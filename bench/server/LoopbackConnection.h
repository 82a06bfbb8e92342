#pragma once

#include <string>

// A kept-alive HTTP/1.1 connection to the services on loopback that sends requests written out
// beforehand and reads each answer by its Content-Length: a load generator that costs the
// cores it shares with the services little more than the system's own socket work.
class LoopbackConnection {
public:
    explicit LoopbackConnection(int port);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Sends `request` (a whole HTTP request) and reads the answer; the answer's status, or -1
    // when the connection failed (it connects again for the next request).
    int Exchange(const std::string& request, std::string& body);

private:
    bool Connect();
    void Disconnect();
    bool SendAll(const std::string& bytes);
    // Appends what has come to `pending_`; false when the connection ended or failed.
    bool ReadMore();

    int port_;
    int socket_ = -1;
    std::string pending_;
};
