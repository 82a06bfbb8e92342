#pragma once

#include <string>
#include <string_view>

#include "server/FeedMessage.h"
#include "server/JsonRequest.h"

namespace server {

// The body of POST /messages: {"topic": ..., "title": ..., "body": ..., "from": ...,
// "link": ..., "data": {"k": "v"}}.
struct MessagePost {
    static constexpr size_t kTitleCharacters = 200;
    static constexpr size_t kBodyCharacters = 4000;
    static constexpr size_t kFromCharacters = 200;
    static constexpr size_t kLinkCharacters = 2048;
    static constexpr size_t kDataEntries = 32;
    static constexpr size_t kDataKeyCharacters = 64;
    static constexpr size_t kDataValueCharacters = 1024;
    static constexpr size_t kMaxBodyBytes = 256 * 1024;

    std::string topic;
    FeedMessage message;  // its seq is given when it is published

    static Parsed<MessagePost> Parse(std::string_view body);
};

}  // namespace server
