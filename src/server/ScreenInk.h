#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// One pointer sample as the board sends it: screen pixels, x from the left
// edge, y from the middle of the screen growing downward, time in the board's
// 16-per-frame counter.
struct ScreenSample {
    int32_t x = 0;
    int32_t y = 0;
    int32_t time = 0;
};

using ScreenStroke = std::vector<ScreenSample>;

// The board's size in screen pixels: the screen width and half its height.
struct WritingGuide {
    int32_t width = 1080;
    int32_t height = 960;
};

// A recognition request as read from the wire.
struct InkRequest {
    std::string language = "quickdraw";
    WritingGuide writingGuide;
    std::vector<ScreenStroke> ink;
};

}  // namespace server
