#pragma once
#include <httplib.h>

#include <string>
#include <thread>

// A test's own HTTP server on a free loopback port: routes are added to `routes()`, then
// Start() serves them on a thread until the server goes.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    httplib::Server& routes() { return server_; }
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};
