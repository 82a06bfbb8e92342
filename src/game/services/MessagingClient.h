#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/services/PushMessage.h"
#include "game/services/ServiceTask.h"
#include "game/services/ServicesConnection.h"

// Push messages of one topic, read from the backend's feed by long polls. A new subscription
// starts at the feed's current end, so old messages are not replayed; the position is kept for
// the run. A failed poll is tried again after a while on the game clock.
class MessagingClient {
public:
    static constexpr double kPollSpacing = 1;        // game seconds between two polls
    static constexpr double kRetryAfterFailure = 30;  // game seconds after a failed poll

    MessagingClient(ServicesConnection& connection, int waitSeconds);

    // Registers the device at start by itself unless switched off.
    bool autoInitEnabled = true;
    std::function<void(const PushMessage&)> onMessageReceived;
    std::function<void(const std::string&)> onTokenReceived;

    // `registration` is the device's registration with the backend (handed to onTokenReceived).
    void Subscribe(const std::string& topic, const std::string& registration, std::function<void(ServiceTask)> done);
    // Sends the next poll once it is due.
    void Tick(double now);
    bool IsSubscribed() const { return subscribed_; }
    std::int64_t position() const { return after_; }

private:
    void Poll(double now);
    void OnPolled(const engine::WebResponse& response);
    std::string FeedPath(int wait) const;

    ServicesConnection& connection_;
    int waitSeconds_;
    std::string topic_;
    bool subscribed_ = false, polling_ = false;
    std::int64_t after_ = 0;
    double nextPollAt_ = 0, now_ = 0;
};
