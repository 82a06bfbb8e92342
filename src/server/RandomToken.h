#pragma once

#include <cstddef>
#include <string>

namespace server {

// Secrets and ids from the kernel's random source.
class RandomToken {
public:
    // `bytes` random bytes as lower-case hexadecimal digits (twice as many).
    static std::string Hex(size_t bytes);
};

}  // namespace server
