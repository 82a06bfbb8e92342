#include "engine/render/SurfaceFill.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
inline uint32_t Scale(uint32_t value, uint32_t by) { return value * by / 255; }

// Two channels a lane apart (0x00XX00YY) each times `by` and divided by 255, rounded down as
// SDL divides: (x + 1 + (x >> 8)) >> 8 is x / 255 for every x up to 255 * 255, and no lane
// carries into the other.
inline uint32_t ScalePair(uint32_t pair, uint32_t by) {
    const uint32_t x = pair * by;
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t BlendPixel(uint32_t p, uint32_t keep, uint32_t added) {
    return (ScalePair(p & 0x00FF00FFu, keep) | ScalePair((p >> 8) & 0x00FF00FFu, keep) << 8) + added;
}

// The pixels of a row, four at a time where the processor has SSE2 (every x86-64 one); the
// same division in sixteen-bit lanes.
void BlendRow(uint32_t* row, int count, uint32_t keep, uint32_t added) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), scale = _mm_set1_epi16(short(keep)), one = _mm_set1_epi16(1);
    const __m128i colour = _mm_set1_epi32(int(added));
    auto scaleLanes = [&](__m128i lanes) {
        const __m128i product = _mm_mullo_epi16(lanes, scale);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i low = scaleLanes(_mm_unpacklo_epi8(pixels, zero)), high = scaleLanes(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_add_epi8(_mm_packus_epi16(low, high), colour));
    }
#endif
    for (; x < count; ++x) row[x] = BlendPixel(row[x], keep, added);
}
}  // namespace

void BlendFillSurface(SDL_Surface* target, const SDL_FRect& rect, const SDL_Rect* clip, SDL_Color color) {
    SDL_Rect area{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    const SDL_Rect whole{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return;
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return;
    const uint32_t a = color.a, keep = 255 - a;
    // The premultiplied colour, added to each scaled pixel: no channel passes 255.
    const uint32_t added = a << 24 | Scale(color.r, a) << 16 | Scale(color.g, a) << 8 | Scale(color.b, a);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch)) + area.x;
        BlendRow(row, area.w, keep, added);
    }
}

}  // namespace engine
