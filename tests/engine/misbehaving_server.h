#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A web server on a free loopback port that answers every request in one way a broken or
// hostile server does. Each behaviour gives up as soon as the client hangs up or the server
// stops, so a test always ends.
class MisbehavingServer {
public:
    // Given the server, the connection's socket and a flag that turns true when the server stops.
    using Behaviour = std::function<void(MisbehavingServer& server, int socket, const std::atomic<bool>& stopping)>;

    explicit MisbehavingServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 64);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~MisbehavingServer() {
        stopping_ = true;
        acceptor_.join();
        for (std::thread& connection : connections_) connection.join();
        ::close(listener_);
    }

    std::string Url(const std::string& path = "/request") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    size_t BytesSent() const { return sent_; }
    size_t Connections() const { return accepted_; }

    // Reads the request's head (up to the empty line), kept in `seen` when given; false when
    // the client went away.
    static bool ReadRequestHead(int socket, const std::atomic<bool>& stopping, std::string* seen = nullptr) {
        std::string local;
        std::string& head = seen ? *seen : local;
        head.clear();
        char byte;
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            if (!WaitReadable(socket, stopping) || ::recv(socket, &byte, 1, 0) != 1) return false;
            head.push_back(byte);
        }
        // A posted body is small in these tests; take what is there so that it is not reset.
        char body[65536];
        pollfd watched{socket, POLLIN, 0};
        if (::poll(&watched, 1, 50) > 0) ::recv(socket, body, sizeof body, MSG_DONTWAIT);
        return true;
    }
    // Sends everything or stops when the client is gone; counts what was sent.
    bool Send(int socket, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size() && !stopping_) {
            pollfd watched{socket, POLLOUT, 0};
            if (::poll(&watched, 1, 100) <= 0) continue;
            const ssize_t n = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
            sent_ += static_cast<size_t>(n);
        }
        return done == bytes.size();
    }
    // Waits up to `seconds`, in short steps, unless the server stops.
    static void Pause(const std::atomic<bool>& stopping, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stopping && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Answers every request with these bytes, sent at once.
    static Behaviour Answer(std::string bytes) {
        return [bytes](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            while (ReadRequestHead(socket, stopping) && server.Send(socket, bytes)) {
            }
        };
    }

    // The head of an answer after which the server hangs up.
    static std::string Closed(const std::string& head) { return head + "Connection: close\r\n"; }

    // Reads one request and answers it with these bytes.
    static Behaviour AnswersOnce(std::string bytes) {
        return [bytes](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            if (ReadRequestHead(socket, stopping)) server.Send(socket, bytes);
        };
    }

    // Takes the request and is silent for a minute.
    static Behaviour NeverAnswers() {
        return [](MisbehavingServer&, int socket, const std::atomic<bool>& stopping) {
            if (ReadRequestHead(socket, stopping)) Pause(stopping, 60);
        };
    }

    // One byte a second, for a minute: of the status line (headers never end) or of a long body.
    static Behaviour Trickles(std::string head) {
        return [head](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            if (!ReadRequestHead(socket, stopping) || !server.Send(socket, head)) return;
            for (int i = 0; i < 60 && server.Send(socket, "x"); ++i) Pause(stopping, 1.0);
        };
    }

    // A body that never ends, in chunks or until the connection closes, 64 KiB at a time, as
    // fast as the client takes it.
    static Behaviour EndlessBody(bool chunked) {
        return [chunked](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            if (!ReadRequestHead(socket, stopping)) return;
            const std::string head = chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                             : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            const std::string piece(65536, 'a');
            const std::string chunk = chunked ? "10000\r\n" + piece + "\r\n" : piece;
            if (!server.Send(socket, head)) return;
            while (server.Send(socket, chunk)) {
            }
        };
    }

    // Answers every request with a redirect to the very address asked for.
    static Behaviour RedirectsToItself() {
        return [](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            std::string head;
            if (!ReadRequestHead(socket, stopping, &head)) return;
            server.Send(socket, Closed("HTTP/1.1 302 Found\r\nLocation: " + server.Url(PathOf(head)) +
                                       "\r\nContent-Length: 0\r\n") + "\r\n");
        };
    }

    // Requests whose path starts with `prefix` meet `matching`, every other one `otherwise`.
    static Behaviour ByPath(std::string prefix, Behaviour matching, Behaviour otherwise) {
        return [=](MisbehavingServer& server, int socket, const std::atomic<bool>& stopping) {
            const std::string path = PathOf(PeekRequestLine(socket, stopping));
            (path.rfind(prefix, 0) == 0 ? matching : otherwise)(server, socket, stopping);
        };
    }

    // The path of a request line ("GET /path HTTP/1.1").
    static std::string PathOf(const std::string& head) {
        const size_t start = head.find(' ');
        if (start == std::string::npos) return "/";
        return head.substr(start + 1, head.find(' ', start + 1) - start - 1);
    }

    // A gzip stream of `size` zero bytes: a few kilobytes that decompress to `size`.
    static std::string GzipOfZeros(size_t size) {
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        std::string zeros(1 << 20, '\0'), out;
        char chunk[1 << 16];
        for (size_t left = size; left > 0 || stream.avail_in > 0;) {
            if (stream.avail_in == 0) {
                const size_t take = std::min(left, zeros.size());
                stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
                stream.avail_in = static_cast<uInt>(take);
                left -= take;
            }
            do {
                stream.next_out = reinterpret_cast<Bytef*>(chunk);
                stream.avail_out = sizeof chunk;
                deflate(&stream, left == 0 && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
                out.append(chunk, sizeof chunk - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }

private:
    static bool WaitReadable(int socket, const std::atomic<bool>& stopping) {
        while (!stopping) {
            pollfd watched{socket, POLLIN, 0};
            const int ready = ::poll(&watched, 1, 100);
            if (ready > 0) return true;
            if (ready < 0) return false;
        }
        return false;
    }
    // The request's first line, left in the socket for the behaviour to read.
    static std::string PeekRequestLine(int socket, const std::atomic<bool>& stopping) {
        char bytes[1024];
        while (WaitReadable(socket, stopping)) {
            const ssize_t n = ::recv(socket, bytes, sizeof bytes, MSG_PEEK);
            if (n <= 0) return "";
            const std::string seen(bytes, static_cast<size_t>(n));
            if (seen.find("\r\n") != std::string::npos || n == sizeof bytes) return seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "";
    }
    void Accept() {
        while (!stopping_) {
            pollfd watched{listener_, POLLIN, 0};
            if (::poll(&watched, 1, 50) <= 0) continue;
            const int socket = ::accept(listener_, nullptr, nullptr);
            if (socket < 0) continue;
            ++accepted_;
            connections_.emplace_back([this, socket] {
                behaviour_(*this, socket, stopping_);
                ::close(socket);
            });
        }
    }

    Behaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> sent_{0};
    std::atomic<size_t> accepted_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};
