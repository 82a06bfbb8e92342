#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

#include "server/ConnectionLimits.h"

namespace server {

// One client connection as the HTTP library reads and writes it, held to the connection
// limits: each request must arrive within its read time and byte budgets (headers, then the
// body on the wire), and each write must be taken up within the write time. A request that
// breaks a limit spoils the connection, which then ends.
class ConnectionStream : public httplib::Stream {
public:
    // `keepGoing` is asked while waiting, so that a stopping server does not wait for clients.
    ConnectionStream(socket_t socket, const ConnectionLimits& limits, std::function<bool()> keepGoing);

    // Waits up to `idle` for the first byte of the next request; false when none comes, the
    // client hangs up or the server stops.
    bool WaitForRequest(std::chrono::milliseconds idle);
    // Starts the read time and the byte budgets of the request whose first byte has come.
    void BeginRequest();
    // Why the connection cannot go on (a limit broken or a failed read); null while it can.
    const char* SpoiledBy() const { return spoiledBy_; }
    // Ends the connection: no more writes, the client's unread bytes are let go for a
    // moment (so that it reads the answer rather than a reset), then the socket closes.
    void Close();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    using Clock = std::chrono::steady_clock;

    // Waits until the socket can be read (or written) or the time is up, in short slices.
    bool WaitFor(short events, Clock::time_point until) const;
    enum class Fill { Filled, Ended, Failed };
    // Reads what has come into the buffer; Ended when the client closed its side.
    Fill FillBuffer();
    void Spoil(const char* why);
    // Follows the bytes handed to the reader for the empty line that ends the headers.
    void TrackHeaderEnd(const char* bytes, size_t size);

    socket_t socket_;
    ConnectionLimits limits_;
    std::function<bool()> keepGoing_;
    char buffer_[4096];
    size_t bufferBegin_ = 0, bufferEnd_ = 0;
    Clock::time_point readDeadline_;
    size_t consumed_ = 0;  // bytes of this request handed to the reader
    size_t budget_ = 0;
    bool inBody_ = false;
    int headerEndMatched_ = 0;  // of "\n\r\n"
    const char* spoiledBy_ = nullptr;
};

}  // namespace server
