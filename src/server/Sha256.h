#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// SHA-256 (FIPS 180-4): installs' tokens are kept only as their digests.
class Sha256 {
public:
    static std::array<uint8_t, 32> Digest(std::string_view data);
    // The digest as 64 lower-case hexadecimal digits.
    static std::string Hex(std::string_view data);
};

}  // namespace server
