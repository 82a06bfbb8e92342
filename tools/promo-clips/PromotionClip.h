#pragma once
#include <filesystem>
#include <string>

// One promotion clip: a chapter's scene playing from its start to its finished picture in a
// few seconds, drawn by the game's software renderer, and the finished picture as its poster.
struct PromotionClip {
    int id = 0;
    int chapter = 0;

    static constexpr int kWidth = 320, kHeight = 400, kFramesPerSecond = 15;
    static constexpr double kSeconds = 4;

    // Writes <id>.mp4 and poster<id>.png into the folder; empty on success, else why not.
    std::string Write(const std::filesystem::path& folder, std::string* codec) const;
};
