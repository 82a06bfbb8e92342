#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace server {

// One message of a topic's feed, numbered from 1 within its topic.
struct FeedMessage {
    int64_t seq = 0;
    std::string title;
    std::string body;
    std::string from;
    std::string link;
    std::map<std::string, std::string> data;
};

}  // namespace server
