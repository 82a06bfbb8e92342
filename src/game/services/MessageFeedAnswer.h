#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/services/PushMessage.h"

// The backend's answer to a poll of a topic, {"messages": [...], "next": 8}: messages in rising
// order of their numbers, those before `after` (seen already) left out; an answer out of shape
// is refused whole.
class MessageFeedAnswer {
public:
    static constexpr std::size_t kMaxMessages = 100;
    static constexpr std::size_t kMaxDataEntries = 32;

    std::vector<PushMessage> messages;
    std::int64_t next = 0;

    static std::optional<MessageFeedAnswer> Parse(std::string_view text, std::int64_t after);
};
