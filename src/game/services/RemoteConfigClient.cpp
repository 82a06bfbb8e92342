/*
 * Keeps three layers of configuration: the defaults, the last fetched values and the activated
 * ones. OnAnswer sets the status and stores the values before it calls `done`, so the callback can
 * read the status and activate at once. Fetched values do not show in Values until ActivateFetched
 * has copied them.
 */
#include "game/services/RemoteConfigClient.h"

#include <ctime>

#include "game/services/RemoteConfigAnswer.h"

namespace {

constexpr long kTooManyRequests = 429;

std::string UtcText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

RemoteConfigClient::RemoteConfigClient(ServicesConnection& connection, std::string appId)
    : connection_(connection), appId_(std::move(appId)) {}

void RemoteConfigClient::SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }

void RemoteConfigClient::FetchAsync(std::function<void(ServiceTask)> done) {
    status_ = LastFetchStatus::Pending;
    connection_.Get("/config?app=" + ServicesConnection::QueryValue(appId_), "",
                    [this, done = std::move(done)](const engine::WebResponse& response) { OnAnswer(response, done); });
}

void RemoteConfigClient::OnAnswer(const engine::WebResponse& response, const std::function<void(ServiceTask)>& done) {
    if (response.statusCode == kTooManyRequests) {
        status_ = LastFetchStatus::Throttled;
        // Counted from the device's clock when the answer arrives: 12:00:00 UTC gives 12:01:00
        // UTC.
        throttledUntil_ = UtcText(std::chrono::system_clock::now() + kThrottleWait);
        done(ServiceTask::Faulted("throttled: " + ServicesConnection::Failure(response)));
        return;
    }
    // A 200 whose body is not a configuration counts as a failure as well; values fetched or
    // activated earlier stay as they were.
    auto values = response.statusCode == 200 ? RemoteConfigAnswer::Parse(response.body) : std::nullopt;
    if (!values) {
        status_ = LastFetchStatus::Failure;
        const std::string why = response.statusCode == 200 ? "not a configuration answer" : ServicesConnection::Failure(response);
        done(ServiceTask::Faulted(why));
        return;
    }
    fetched_ = std::move(*values);
    fetchedPending_ = true;
    status_ = LastFetchStatus::Success;
    done(ServiceTask::Completed());
}

bool RemoteConfigClient::ActivateFetched() {
    if (!fetchedPending_) return false;
    // Replaces the active values whole, so a key absent from the newest answer falls back to its
    // default.
    active_ = fetched_;
    fetchedPending_ = false;
    return true;
}

std::map<std::string, std::string> RemoteConfigClient::Values() const {
    std::map<std::string, std::string> values = defaults_;
    for (const auto& [key, value] : active_) values[key] = value;
    return values;
}
