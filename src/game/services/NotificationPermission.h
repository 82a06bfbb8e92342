#pragma once
#include <functional>

#include "engine/core/MainThreadQueue.h"

// The platform's permission to show the game's notifications. On a desktop the game may
// show them without asking anyone, so the answer is the deployment's setting; it comes back on
// a later frame, as a platform's dialog would answer.
class NotificationPermission {
public:
    explicit NotificationPermission(bool allowed) : allowed_(allowed) {}

    void Request(engine::MainThreadQueue& answers, std::function<void(bool granted)> done) const {
        const bool allowed = allowed_;
        answers.Enqueue([allowed, done = std::move(done)] { done(allowed); });
    }

private:
    bool allowed_;
};
