#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The backend's answer to a configuration fetch, {"values": {"adduration": "45", ...}}. Every
// value is a text; an answer with anything else is refused whole, so a broken answer never
// replaces part of the configuration.
class RemoteConfigAnswer {
public:
    static constexpr std::size_t kMaxKeys = 64;
    static constexpr std::size_t kMaxKeyLength = 64;

    // The interstitial spacing "adduration" may set, in seconds.
    static constexpr int kMinAdDuration = 1, kMaxAdDuration = 3600;

    static std::optional<std::map<std::string, std::string>> Parse(std::string_view text);
    // "adduration" as a spacing: a whole decimal number within 1..3600, else none.
    static std::optional<int> AdDurationSeconds(std::string_view value);
};
