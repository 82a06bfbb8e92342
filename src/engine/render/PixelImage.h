#pragma once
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
};

}  // namespace engine
