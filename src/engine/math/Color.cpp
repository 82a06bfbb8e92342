/*
 * Reads hex colour text into one 32-bit RGBA value and splits that into bytes.
 */
#include "engine/math/Color.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (hex == nullptr || hex[0] != '#') return White();
    size_t len = std::strlen(hex + 1);
    if (len != 6 && len != 8) return White();
    char* end = nullptr;
    unsigned long v = std::strtoul(hex + 1, &end, 16);
    // A stray character stops the parse early, so "#12345G" is white.
    if (end != hex + 1 + len) return White();
    // Six digits become opaque: FF8000 turns into FF8000FF.
    if (len == 6) v = (v << 8) | 0xFF;
    return FromRgba8((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace engine
