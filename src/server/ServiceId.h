#pragma once

#include <cstddef>
#include <string_view>

namespace server {

// A leaderboard's or a message topic's name as it stands in a path or a query:
// 1 to 64 of A-Z, a-z, 0-9, "_", "." and "-".
class ServiceId {
public:
    static constexpr size_t kMaxLength = 64;
    static constexpr const char* kRule = "must be 1 to 64 of A-Z a-z 0-9 _ . -";
    static bool Valid(std::string_view id);
};

}  // namespace server
