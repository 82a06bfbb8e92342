/*
 * Turns UTF-8 bytes into code points with their byte offsets and lengths.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t value = 0xFFFD;
        if (length == 0 || i + length > text.size()) {
            length = 1;
        } else {
            // Keeps the payload bits of the lead: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
            value = length == 1 ? lead : lead & (0x7F >> length);
            bool valid = true;
            for (size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) { valid = false; break; }
                value = (value << 6) | (next & 0x3F);
            }
            // Consumes just the lead, so decoding resumes at the very next byte, which may start a
            // valid character.
            if (!valid) { value = 0xFFFD; length = 1; }
        }
        out.push_back({value, i, length});
        i += length;
    }
    return out;
}

}  // namespace engine
