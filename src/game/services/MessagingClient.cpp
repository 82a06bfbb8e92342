/*
 * Follows one topic by polling the backend. Subscribing makes a first request that only finds the
 * place to start from; after it succeeds, Tick starts polls one at a time, and each answer moves
 * that place on and hands out its messages. Tick must be called regularly, as it also supplies the
 * time used when answers arrive.
 */
#include "game/services/MessagingClient.h"

#include <chrono>

#include "engine/platform/Log.h"
#include "game/services/MessageFeedAnswer.h"

MessagingClient::MessagingClient(ServicesConnection& connection, int waitSeconds)
    : connection_(connection), waitSeconds_(waitSeconds < 0 ? 0 : waitSeconds) {}

std::string MessagingClient::FeedPath(int wait) const {
    return "/messages?topic=" + ServicesConnection::QueryValue(topic_) + "&after=" + std::to_string(after_) +
           "&wait=" + std::to_string(wait);
}

void MessagingClient::Subscribe(const std::string& topic, const std::string& registration,
                                std::function<void(ServiceTask)> done) {
    topic_ = topic;
    after_ = 0;
    // The callback uses this object, so the client must still exist when the answer comes. A wait
    // of 0 asks the backend not to hold this first request.
    connection_.Get(FeedPath(0), "", [this, registration, done = std::move(done)](const engine::WebResponse& response) {
        auto answer = response.statusCode == 200 ? MessageFeedAnswer::Parse(response.body, 0) : std::nullopt;
        if (!answer) {
            done(ServiceTask::Faulted(response.statusCode == 200 ? "not a message feed" : ServicesConnection::Failure(response),
                                      response.Answered() ? "InvalidArgument" : "Unavailable"));
            return;
        }
        // Only the position is taken from the first answer; messages already in the feed are not
        // handed out.
        after_ = answer->next;
        subscribed_ = true;
        nextPollAt_ = now_ + kPollSpacing;
        done(ServiceTask::Completed());
        if (onTokenReceived && !registration.empty()) onTokenReceived(registration);
    });
}

void MessagingClient::Tick(double now) {
    now_ = now;
    if (subscribed_ && !polling_ && now >= nextPollAt_) Poll(now);
}

void MessagingClient::Poll(double now) {
    // Keeps Tick from starting a second poll until OnPolled clears it.
    polling_ = true;
    // The backend holds the poll up to the wait; the time limit is longer than that.
    const auto limit = ServicesConnection::kTimeLimit + std::chrono::seconds(waitSeconds_);
    connection_.Get(FeedPath(waitSeconds_), "", [this](const engine::WebResponse& response) { OnPolled(response); }, limit);
    // Spacing counts from the start of a poll, so after one held longer than that, the next Tick
    // polls again at once.
    nextPollAt_ = now + kPollSpacing;
}

void MessagingClient::OnPolled(const engine::WebResponse& response) {
    polling_ = false;
    auto answer = response.statusCode == 200 ? MessageFeedAnswer::Parse(response.body, after_) : std::nullopt;
    if (!answer) {
        engine::Log::Warning("Messages: poll failed ({}); trying again in {} s",
                             response.statusCode == 200 ? "not a message feed" : ServicesConnection::Failure(response),
                             kRetryAfterFailure);
        // The position is unchanged after a failure, so the retry asks for the same messages.
        nextPollAt_ = now_ + kRetryAfterFailure;
        return;
    }
    // The position never moves back: from 8, a next of 11 gives 11 and a next of 5 leaves 8. It
    // moves before the handlers run, so a handler that subscribes anew keeps its reset to 0.
    if (answer->next > after_) after_ = answer->next;
    for (const PushMessage& message : answer->messages) {
        if (onMessageReceived) onMessageReceived(message);
    }
}
