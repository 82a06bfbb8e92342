#pragma once
#include <string_view>

namespace engine {

// What the game accepts as an address to open or download: http:// or https:// (any case),
// something after the scheme, and no spaces or control characters.
class WebAddress {
public:
    static bool IsWebAddress(std::string_view url);
};

}  // namespace engine
