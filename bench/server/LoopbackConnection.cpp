/*
 * Exchanges prepared HTTP requests for answers over one socket that is opened on first use.
 * Exchange sends the bytes, collects input in `pending_` until the headers and then the counted
 * body are there, and cuts that answer off the front. A failure on the way closes the socket and
 * empties the buffer, so the next call starts afresh.
 */
#include "LoopbackConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The value of a header in `head` (the answer's status line and headers), or "" without it.
std::string HeaderValue(const std::string& head, const std::string& lowerName) {
    // The search runs on a lowered copy, and the value is cut from the original at the same
    // offsets, so it keeps its case.
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading line break ties the name to the start of a line, so "x-content-length:" does not
    // pass for "content-length:".
    const size_t at = lower.find("\r\n" + lowerName + ":");
    if (at == std::string::npos) return {};
    const size_t from = head.find_first_not_of(' ', at + 3 + lowerName.size());
    const size_t to = head.find("\r\n", from);
    return from == std::string::npos ? std::string() : head.substr(from, to - from);
}

}  // namespace

LoopbackConnection::LoopbackConnection(int port) : port_(port) {}

LoopbackConnection::~LoopbackConnection() { Disconnect(); }

bool LoopbackConnection::Connect() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) return false;
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    Disconnect();
    return false;
}

void LoopbackConnection::Disconnect() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    // Bytes left from the old connection would be read as the start of the next answer.
    pending_.clear();
}

bool LoopbackConnection::SendAll(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the other side into an error instead of a SIGPIPE, which would end the
        // process.
        const ssize_t now = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now <= 0) return false;
        sent += static_cast<size_t>(now);
    }
    return true;
}

bool LoopbackConnection::ReadMore() {
    char chunk[16384];
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<size_t>(got));
    return true;
}

int LoopbackConnection::Exchange(const std::string& request, std::string& body) {
    if (socket_ < 0 && !Connect()) return -1;
    if (!SendAll(request)) {
        Disconnect();
        return -1;
    }
    size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore()) {
            Disconnect();
            return -1;
        }
    // Keeps the line break after the last header, where HeaderValue looks for the end of the
    // value.
    const std::string head = pending_.substr(0, headEnd + 2);
    // Without the header this is 0, and the body comes back empty.
    const size_t length = std::strtoul(HeaderValue(head, "content-length").c_str(), nullptr, 10);
    const size_t whole = headEnd + 4 + length;
    while (pending_.size() < whole)
        if (!ReadMore()) {
            Disconnect();
            return -1;
        }
    body.assign(pending_, headEnd + 4, length);
    pending_.erase(0, whole);
    // In "HTTP/1.1 200 OK" the status begins at offset 9.
    const int status = head.compare(0, 5, "HTTP/") == 0 && head.size() > 12 ? std::atoi(head.c_str() + 9) : -1;
    if (HeaderValue(head, "connection") == "close") Disconnect();
    return status;
}
