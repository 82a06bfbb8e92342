#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One message of the application's push topic. Only logged by the game; every part of it comes
// from outside and is treated as untrusted text.
struct PushMessage {
    std::int64_t seq = 0;
    std::optional<std::string> title, body;  // the notification, when the message carries one
    std::string from;
    std::string link;
    std::vector<std::pair<std::string, std::string>> data;

    bool HasNotification() const { return title.has_value() || body.has_value(); }
};
