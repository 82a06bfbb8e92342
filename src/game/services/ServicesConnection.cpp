/*
 * Builds the backend requests, sends them through the shared web client and hands the answers to
 * the callers' functions. Get and Post fill in what differs, and Send adds the limits and records
 * the request id in a set. The connection alone owns that set and callbacks hold it weakly, so
 * destroying the connection silences late answers.
 */
#include "game/services/ServicesConnection.h"

#include <cctype>
#include <cstdio>

#include "engine/platform/LogText.h"

namespace {

constexpr std::size_t kReasonLength = 120;

}  // namespace

// Trailing slashes go, so a base ending in "//" loses both; paths are appended as they are and
// must bring their own leading slash.
ServicesConnection::ServicesConnection(std::string baseUrl) : base_(std::move(baseUrl)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

ServicesConnection::~ServicesConnection() {
    for (engine::WebRequestId id : *pending_) engine::WebClient::Shared().Cancel(id);
}

// The time limit can be raised per call, which a request the backend holds open for longer than
// the default 10 seconds needs.
void ServicesConnection::Get(const std::string& path, const std::string& token, Done done,
                             std::chrono::milliseconds timeLimit) {
    engine::WebRequest request;
    request.url = base_ + path;
    request.timeout = timeLimit;
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    Send(std::move(request), std::move(done));
}

void ServicesConnection::Post(const std::string& path, const nlohmann::json& body, const std::string& token, Done done) {
    engine::WebRequest request;
    request.method = engine::WebMethod::Post;
    request.url = base_ + path;
    request.body = body.dump();
    request.timeout = kTimeLimit;
    request.headers.emplace_back("Content-Type", "application/json");
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    Send(std::move(request), std::move(done));
}

void ServicesConnection::Send(engine::WebRequest request, Done done) {
    request.connectTimeout = kConnectLimit;
    request.maxResponseBytes = kAnswerLimit;
    // Nothing of ours is ever redirected: a redirect would carry the token elsewhere.
    request.followRedirects = false;
    // The id is known only after the client's Send returns, but the callback has to erase it, so
    // both share one heap value that is filled in afterwards.
    auto id = std::make_shared<engine::WebRequestId>(0);
    std::weak_ptr<std::set<engine::WebRequestId>> pending = pending_;
    *id = engine::WebClient::Shared().Send(std::move(request), [id, pending, done = std::move(done)](engine::WebResponse response) {
        auto open = pending.lock();
        if (!open) return;
        // The id is erased before done runs, and nothing of the connection is touched afterwards,
        // so done may destroy the connection.
        open->erase(*id);
        done(response);
    });
    pending_->insert(*id);
}

std::string ServicesConnection::QueryValue(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Four bytes hold the percent sign, two hex digits and the closing null: a space
            // becomes "%20".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// A 503 whose body is {"error":"busy"} gives "status 503: busy"; a body that isn't JSON or has no
// text under "error" gives just "status 503".
std::string ServicesConnection::Failure(const engine::WebResponse& response) {
    if (!response.Answered()) return response.error.empty() ? "no answer" : response.error;
    std::string reason;
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) reason = body["error"].get<std::string>();
    return "status " + std::to_string(response.statusCode) + (reason.empty() ? "" : ": " + engine::LogText::Printable(reason, kReasonLength));
}
