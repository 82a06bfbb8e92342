#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/WebClient.h"

// The game's requests to its backend: each with a time limit and a size limit, JSON bodies,
// the install's bearer token where the call needs it. Answers arrive in the engine's web poll on
// the main thread; requests still pending when the connection goes are dropped unanswered.
class ServicesConnection {
public:
    static constexpr std::chrono::milliseconds kTimeLimit{10000};
    static constexpr std::chrono::milliseconds kConnectLimit{5000};
    static constexpr std::size_t kAnswerLimit = 256 * 1024;

    using Done = std::function<void(const engine::WebResponse&)>;

    explicit ServicesConnection(std::string baseUrl);
    ~ServicesConnection();
    ServicesConnection(const ServicesConnection&) = delete;
    ServicesConnection& operator=(const ServicesConnection&) = delete;

    void Get(const std::string& path, const std::string& token, Done done,
             std::chrono::milliseconds timeLimit = kTimeLimit);
    void Post(const std::string& path, const nlohmann::json& body, const std::string& token, Done done);
    const std::string& baseUrl() const { return base_; }
    // A query value with everything but unreserved characters percent-encoded.
    static std::string QueryValue(const std::string& text);
    // Why a request failed, for the log: the transport's reason or the status with the
    // server's short reason (never the request, which may carry a token).
    static std::string Failure(const engine::WebResponse& response);

private:
    void Send(engine::WebRequest request, Done done);

    std::string base_;
    std::shared_ptr<std::set<engine::WebRequestId>> pending_ = std::make_shared<std::set<engine::WebRequestId>>();
};
