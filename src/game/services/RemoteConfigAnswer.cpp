/*
 * Turns the text of a configuration answer into a map, and one of its values into a number of
 * seconds; both return no value for input outside their limits.
 */
#include "game/services/RemoteConfigAnswer.h"

#include <charconv>

#include <nlohmann/json.hpp>

std::optional<std::map<std::string, std::string>> RemoteConfigAnswer::Parse(std::string_view text) {
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object() || values->size() > kMaxKeys) return std::nullopt;
    std::map<std::string, std::string> parsed;
    for (const auto& [key, value] : values->items()) {
        if (key.empty() || key.size() > kMaxKeyLength || !value.is_string()) return std::nullopt;
        parsed[key] = value.get<std::string>();
    }
    return parsed;
}

std::optional<int> RemoteConfigAnswer::AdDurationSeconds(std::string_view value) {
    int seconds = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, seconds);
    // The whole text must be used up: "45s" reads as 45 but stops at the "s" and is refused.
    if (value.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (seconds < kMinAdDuration || seconds > kMaxAdDuration) return std::nullopt;
    return seconds;
}
