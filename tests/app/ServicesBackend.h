#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServiceProcess.h"

// The real backend on a loopback port with settings of a test's own (its storage in the test's
// folder), the game's services settings pointing at it, and a client for what the test itself
// asks of the backend.
class ServicesBackend {
public:
    static constexpr const char* kAdminToken = "5f0c1e9a7b3d2c4e6a8b0d1f3e5c7a9b1d3f5e7c9a0b2d4f6e8a1c3e5b7d9f0a";

    ServicesBackend(const std::filesystem::path& folder, const nlohmann::json& settings, int port = 0) : folder_(folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "backend.json") << settings.dump(2);
        server_ = std::make_unique<ServiceProcess>(std::vector<std::string>{"--config", (folder / "backend.json").string()}, "",
                                                   (folder / "backend.log").string(), port);
        WriteGameSettings(server_->url());
    }

    const std::string& url() const { return server_->url(); }
    // The file to start the game with (--services).
    std::filesystem::path gameSettings() const { return folder_ / "services.json"; }

    // The game's settings for a backend at `url`: polls of the message topic answered at once.
    static void WriteGameSettings(const std::filesystem::path& folder, const std::string& url, bool notifications = true) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "services.json")
            << nlohmann::json{{"servicesUrl", url}, {"urlCountry", url}, {"messagesWaitSeconds", 0},
                              {"notificationsAllowed", notifications}}
                   .dump(2);
    }
    void WriteGameSettings(const std::string& url) { WriteGameSettings(folder_, url); }

    // A loopback port that nothing listens on (free when asked).
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        close(fd);
        return ntohs(address.sin_port);
    }

    httplib::Client Client() const {
        httplib::Client client(url());
        client.set_read_timeout(10, 0);
        return client;
    }

    // POST with an optional bearer token; the answer's JSON, or null.
    nlohmann::json Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") const {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto answer = Client().Post(path, headers, body.dump(), "application/json");
        if (!answer || answer->status != 200) return nullptr;
        return nlohmann::json::parse(answer->body, nullptr, false);
    }
    nlohmann::json Get(const std::string& path) const {
        auto answer = Client().Get(path);
        if (!answer || answer->status != 200) return nullptr;
        return nlohmann::json::parse(answer->body, nullptr, false);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ServiceProcess> server_;
};
