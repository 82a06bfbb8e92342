#pragma once

#include <cstddef>
#include <string>

namespace server {

// Bytes as lower-case hexadecimal digits, two per byte.
class HexText {
public:
    static std::string Of(const unsigned char* data, size_t size) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(2 * size);
        for (size_t i = 0; i < size; ++i) {
            hex += kDigits[data[i] >> 4];
            hex += kDigits[data[i] & 15];
        }
        return hex;
    }
};

}  // namespace server
