/*
 * Reads a poll's JSON answer into messages and the number to ask from next. Messages are checked
 * one after another, each against the number of the one before, and a single bad message refuses
 * the whole answer. Those already seen are checked too, and only then left out.
 */
#include "game/services/MessageFeedAnswer.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// A missing or null field is accepted and leaves `out` untouched; only a value of another type
// fails.
bool OptionalText(const json& item, const char* key, std::optional<std::string>& out) {
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Same rule as OptionalText, but a missing field becomes an empty string.
bool Text(const json& item, const char* key, std::string& out) {
    std::optional<std::string> text;
    if (!OptionalText(item, key, text)) return false;
    out = text.value_or("");
    return true;
}

bool Data(const json& item, std::vector<std::pair<std::string, std::string>>& out) {
    const auto it = item.find("data");
    if (it == item.end() || it->is_null()) return true;
    if (!it->is_object() || it->size() > MessageFeedAnswer::kMaxDataEntries) return false;
    for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) return false;
        out.emplace_back(key, value.get<std::string>());
    }
    return true;
}

std::optional<PushMessage> ParseMessage(const json& item, std::int64_t previous) {
    if (!item.is_object()) return std::nullopt;
    const auto seq = item.find("seq");
    // Numbers must rise strictly, so a repeated or out-of-order message is refused, while gaps are
    // allowed.
    if (seq == item.end() || !seq->is_number_integer() || seq->get<std::int64_t>() <= previous) return std::nullopt;
    PushMessage message;
    message.seq = seq->get<std::int64_t>();
    if (!OptionalText(item, "title", message.title) || !OptionalText(item, "body", message.body) ||
        !Text(item, "from", message.from) || !Text(item, "link", message.link) || !Data(item, message.data)) {
        return std::nullopt;
    }
    return message;
}

}  // namespace

std::optional<MessageFeedAnswer> MessageFeedAnswer::Parse(std::string_view text, std::int64_t after) {
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto messages = root.find("messages");
    const auto next = root.find("next");
    if (messages == root.end() || !messages->is_array() || messages->size() > kMaxMessages || next == root.end() ||
        !next->is_number_integer() || next->get<std::int64_t>() < 0) {
        return std::nullopt;
    }
    MessageFeedAnswer answer;
    answer.next = next->get<std::int64_t>();
    // Starting below zero lets the first message carry number 0.
    std::int64_t previous = -1;
    for (const json& item : *messages) {
        auto message = ParseMessage(item, previous);
        if (!message) return std::nullopt;
        // Set before the skip below, so that order is checked across skipped messages as well.
        // With `after` at 5, messages 4, 5 and 6 pass the check, and 5 and 6 are kept.
        previous = message->seq;
        // Already seen in an earlier poll.
        if (message->seq < after) continue;
        answer.messages.push_back(std::move(*message));
    }
    return answer;
}
