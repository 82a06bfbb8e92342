#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "game/services/ServiceTask.h"
#include "game/services/ServicesConnection.h"

// The remote configuration: defaults set by the game, values fetched from the backend for the
// application, activated when the game says so. Every fetch asks the backend (nothing is kept
// between runs); the end of a fetch is reported as a task together with the last fetch status.
class RemoteConfigClient {
public:
    enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure, Throttled };
    // How long a throttled client waits before the backend takes another fetch.
    static constexpr std::chrono::seconds kThrottleWait{60};

    RemoteConfigClient(ServicesConnection& connection, std::string appId);

    void SetDefaults(std::map<std::string, std::string> defaults);
    void FetchAsync(std::function<void(ServiceTask)> done);
    // Makes the last fetched values the active ones; false when nothing new was fetched.
    bool ActivateFetched();
    // The active values: the defaults, overridden by the activated fetched values.
    std::map<std::string, std::string> Values() const;

    LastFetchStatus lastFetchStatus() const { return status_; }
    // When a throttled fetch may be tried again, as UTC text.
    const std::string& throttledUntil() const { return throttledUntil_; }

private:
    void OnAnswer(const engine::WebResponse& response, const std::function<void(ServiceTask)>& done);

    ServicesConnection& connection_;
    std::string appId_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool fetchedPending_ = false;
    LastFetchStatus status_ = LastFetchStatus::NoFetchYet;
    std::string throttledUntil_;
};
