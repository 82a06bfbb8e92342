#pragma once
#include <cstdint>
#include <optional>
#include <string>

// One promoted game: its number (which also names its cached video), the store page opened by a
// click, the address of its promotion video and the name shown under the video.
struct AdsInfor {
    std::int32_t ID = 0;
    std::string GameUrl;
    std::string videoUrl;
    std::string NameGame;

    // The stored form: {"ID": 3, "GameUrl": "...", "videoUrl": "...", "NameGame": "..."}.
    std::string ToJson() const;
    // None unless the text is that object with a non-negative ID and web addresses.
    static std::optional<AdsInfor> FromJson(const std::string& text);

    bool operator==(const AdsInfor&) const = default;
};
