/*
 * Serves each connection as a loop of keep-alive requests over one ConnectionStream.
 * process_and_close_socket counts the connection, then either answers 503 or hands the stream to
 * Serve, and closes it in both cases. A handler reaches back into the loop through a thread-local
 * flag, which works because process_request runs it on the thread that reads the flag afterwards.
 */
#include "server/GuardedHttpServer.h"

#include <chrono>
#include <string>

#include "server/ConnectionStream.h"
#include "server/ConnectionThreads.h"
#include "server/LogText.h"
#include "server/ServiceHost.h"

namespace server {
namespace {

thread_local bool endAfterAnswer = false;

const std::string& BusyAnswer() {
    static const std::string answer = [] {
        const std::string body = R"({"error":"too many connections"})";
        return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }();
    return answer;
}

// Holds one place in the live count for its scope. `now` comes from the increment itself, so two
// connections arriving together cannot see the same number.
struct Counted {
    explicit Counted(std::atomic<size_t>& count) : count(count), now(++count) {}
    ~Counted() { --count; }
    std::atomic<size_t>& count;
    size_t now;
};

}  // namespace

GuardedHttpServer::GuardedHttpServer(const ConnectionLimits& limits) : limits_(limits) {
    new_task_queue = [] { return new ConnectionThreads(); };
}

void GuardedHttpServer::EndConnectionAfterAnswer() { endAfterAnswer = true; }

bool GuardedHttpServer::process_and_close_socket(socket_t socket) {
    const Counted connection(live_);
    // The listening socket is closed first when the server stops: connections then end at once.
    ConnectionStream stream(socket, limits_, [this] { return svr_sock_ != INVALID_SOCKET; });
    // The count includes this connection: with a limit of 2, the third sees 3 and gets the 503.
    if (connection.now > limits_.maxConnections || ConnectionThreads::RunningOnAcceptingThread()) {
        stream.write(BusyAnswer().data(), BusyAnswer().size());
    } else {
        Serve(stream);
    }
    stream.Close();
    return true;
}

void GuardedHttpServer::Serve(ConnectionStream& stream) {
    const std::chrono::milliseconds idle = std::chrono::seconds(keep_alive_timeout_sec_);
    for (size_t served = 0; served < keep_alive_max_count_; ++served) {
        if (!stream.WaitForRequest(idle)) return;
        stream.BeginRequest();
        // The thread-local keeps its value until reset, so each request must start with it
        // cleared.
        endAfterAnswer = false;
        bool clientClosed = false;
        const bool last = served + 1 == keep_alive_max_count_;
        const bool answered = process_request(stream, last, clientClosed, nullptr);
        // Once the listening socket is gone the server is ending connections itself, so that is
        // not logged.
        if (const char* why = stream.SpoiledBy(); why && svr_sock_ != INVALID_SOCKET) {
            std::string ip;
            int port = 0;
            stream.get_remote_ip_and_port(ip, port);
            ServiceHost::Log()->warn("connection from {} ended: {}", LogText::Printable(ip), why);
        }
        if (!answered || clientClosed || endAfterAnswer || stream.SpoiledBy()) return;
    }
}

}  // namespace server
