/*
 * Reads and writes one client socket without blocking in recv or send: poll waits first, in
 * slices, against a deadline. For each request the owner calls WaitForRequest and then
 * BeginRequest, after which read fills a small buffer and charges the bytes it hands over to a
 * budget. The first failed or over-budget read is kept in spoiledBy_, and later reads fail at
 * once.
 */
#include "server/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace server {
namespace {

// The longest a poll lasts before keepGoing_ is asked again.
constexpr auto kWaitSlice = std::chrono::milliseconds(100);
constexpr auto kLingerTime = std::chrono::milliseconds(200);
constexpr size_t kLingerBytes = 256 * 1024;

// An address of another family gives an empty ip and leaves port as it was.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

ConnectionStream::ConnectionStream(socket_t socket, const ConnectionLimits& limits, std::function<bool()> keepGoing)
    : socket_(socket), limits_(limits), keepGoing_(std::move(keepGoing)) {}

// False stands for time up, stopping or a failed poll. A wait of 250 ms polls for about 100, 100
// and 50 ms.
bool ConnectionStream::WaitFor(short events, Clock::time_point until) const {
    while (keepGoing_()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{socket_, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min(left, kWaitSlice).count()));
        // A hang-up or error counts as ready, so that the recv or send after it reports what
        // happened.
        if (ready > 0) return (watched.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

bool ConnectionStream::WaitForRequest(std::chrono::milliseconds idle) {
    if (spoiledBy_) return false;
    // Bytes of the next request may have come along with the last one.
    if (bufferBegin_ < bufferEnd_) return true;
    if (!WaitFor(POLLIN, Clock::now() + idle)) return false;
    char probe;
    return ::recv(socket_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// Must run before a request's first read, since the budget starts at 0 and an old deadline would
// still count. Buffered bytes stay, as they may belong to this request.
void ConnectionStream::BeginRequest() {
    readDeadline_ = Clock::now() + limits_.requestReadTime;
    consumed_ = 0;
    budget_ = limits_.maxHeaderBytes;
    inBody_ = false;
    headerEndMatched_ = 0;
}

void ConnectionStream::Spoil(const char* why) {
    if (!spoiledBy_) spoiledBy_ = why;
}

ConnectionStream::Fill ConnectionStream::FillBuffer() {
    for (;;) {
        if (!WaitFor(POLLIN, readDeadline_)) {
            Spoil(keepGoing_() ? "the request did not arrive in time" : "the services are stopping");
            return Fill::Failed;
        }
        const ssize_t got = ::recv(socket_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        if (got > 0) {
            bufferBegin_ = 0;
            bufferEnd_ = static_cast<size_t>(got);
            return Fill::Filled;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        Spoil(got == 0 ? "the client closed the connection" : "the connection failed");
        return got == 0 ? Fill::Ended : Fill::Failed;
    }
}

// Must run before consumed_ grows by size. With 300 bytes consumed and the ending newline at i =
// 49, the headers are 350 bytes long and the budget becomes 350 + 2162688 = 2163038.
void ConnectionStream::TrackHeaderEnd(const char* bytes, size_t size) {
    for (size_t i = 0; i < size && !inBody_; ++i) {
        if (bytes[i] == '\n') {
            if (headerEndMatched_ == 2) {
                inBody_ = true;
                budget_ = consumed_ + i + 1 + limits_.maxBodyWireBytes;
            }
            headerEndMatched_ = 1;
        } else {
            // Over "\r\n\r\n" the state goes 0, 1, 2, and the last newline starts the body.
            headerEndMatched_ = bytes[i] == '\r' && headerEndMatched_ == 1 ? 2 : 0;
        }
    }
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (spoiledBy_) return -1;
    if (bufferBegin_ == bufferEnd_) {
        const Fill filled = FillBuffer();
        if (filled != Fill::Filled) return filled == Fill::Ended ? 0 : -1;
    }
    // Checked only once more bytes are there, so a request that exactly fills its budget passes.
    if (consumed_ >= budget_) {
        Spoil(inBody_ ? "the request body is too large" : "the request headers are too large");
        return -1;
    }
    const size_t count = std::min({size, bufferEnd_ - bufferBegin_, budget_ - consumed_});
    std::memcpy(ptr, buffer_ + bufferBegin_, count);
    bufferBegin_ += count;
    TrackHeaderEnd(ptr, count);
    consumed_ += count;
    return static_cast<ssize_t>(count);
}

bool ConnectionStream::is_readable() const {
    return !spoiledBy_ && (bufferBegin_ < bufferEnd_ || WaitFor(POLLIN, readDeadline_));
}

bool ConnectionStream::is_writable() const { return WaitFor(POLLOUT, Clock::now() + limits_.writeTime); }

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by default
    // ends the process.
    const ssize_t sent = ::send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
}

// The class has no destructor that closes the socket, so its owner must call this, once. Closing
// with unread bytes would make TCP send a reset.
void ConnectionStream::Close() {
    ::shutdown(socket_, SHUT_WR);
    const auto until = Clock::now() + kLingerTime;
    size_t dropped = 0;
    char sink[4096];
    while (dropped < kLingerBytes && WaitFor(POLLIN, until)) {
        const ssize_t got = ::recv(socket_, sink, sizeof sink, MSG_DONTWAIT);
        if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR))) break;
        if (got > 0) dropped += static_cast<size_t>(got);
    }
    ::close(socket_);
}

}  // namespace server
