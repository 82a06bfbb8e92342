#pragma once

#include <cstdint>
#include <string>

namespace server {

// One of the maker's games that the game promotes: its number, the name shown under its video,
// its store page and its video file (a clip of the project's own under data/Promotions).
struct Promotion {
    int32_t id = 0;
    std::string name;
    std::string gameUrl;
    std::string video;
};

}  // namespace server
