#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory before it becomes a texture: 32-bit ARGB, straight (not premultiplied) alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), argb(size_t(w) * size_t(h), 0u) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t& at(int x, int y) { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    static constexpr uint32_t WhiteWithAlpha(uint32_t alpha) { return (alpha << 24) | 0x00FFFFFFu; }
    // A white picture in a colour (0xRRGGBB): what tinting it by that colour gives, made once.
    void Colour(uint32_t rgb) {
        if (rgb == 0xFFFFFFu) return;
        for (uint32_t& p : argb) p = (p & 0xFF000000u) | rgb;
    }
    // Layers blended into a clear texture (or drawn by cairo) leave their colour multiplied by
    // their coverage; a picture read back from one gets its straight colour again, to be
    // blended when drawn. The rounded division is looked up, not worked out: three divisions a
    // pixel were most of a picture's making.
    void Unpremultiply() {
        static const auto straight = [] {
            std::array<std::array<uint8_t, 256>, 256> table{};
            for (uint32_t a = 1; a < 256; ++a) {
                for (uint32_t c = 0; c < 256; ++c) table[a][c] = uint8_t(std::min(255u, (c * 255u + a / 2) / a));
            }
            return table;
        }();
        for (uint32_t& p : argb) {
            const uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            const auto& s = straight[a];
            p = a << 24 | uint32_t(s[p >> 16 & 0xFFu]) << 16 | uint32_t(s[p >> 8 & 0xFFu]) << 8 | s[p & 0xFFu];
        }
    }
};

}  // namespace engine
