/*
 * Converts between 32-bit and 16-bit floats in two independent ways. ToHalf works on the bits of
 * one value with integer arithmetic, so its rounding does not depend on the CPU. The bulk
 * functions take eight values a step and finish the remainder singly, picking their code by CPU at
 * run time.
 */
#include "recognizer/HalfFloat.h"

#include <immintrin.h>

#include <cstring>

namespace recognizer {
namespace {

typedef float Floats8 __attribute__((vector_size(32)));
typedef _Float16 Halves8 __attribute__((vector_size(16)));

}  // namespace

uint16_t ToHalf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xffu) - 127 + 15;
    uint32_t mantissa = bits & 0x7fffffu;
    // Too small for a normal half: the implicit leading bit is made explicit and shifted into a
    // subnormal. 2^-15 gives exponent 0 and shift 14, so 0x800000 becomes 0x200, that is 512 steps
    // of 2^-24. Below 2^-25 just the signed zero is left.
    if (exponent <= 0) {
        if (exponent < -10) return static_cast<uint16_t>(sign);
        mantissa |= 0x800000u;
        const int shift = 14 - exponent;
        uint32_t half = mantissa >> shift;
        if ((mantissa >> (shift - 1)) & 1u) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    if (exponent >= 31) return static_cast<uint16_t>(sign | 0x7bffu);  // clamp to the largest finite
    uint32_t half = sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13);
    if (mantissa & 0x1000u) ++half;  // round half up; a carry moves into the exponent correctly
    return static_cast<uint16_t>(half);
}

namespace {

// F16C's conversion, eight halves an instruction (the compiler's own vector conversion of
// _Float16 converts them one by one).
__attribute__((target("arch=x86-64-v3"))) void HalvesToFloatsF16c(const unsigned char* halves, float* out,
                                                                  size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + 2 * i))));
    // The last count % 8 values, each built from its two bytes, low byte first, so alignment does
    // not matter.
    for (; i < count; ++i) out[i] = _cvtsh_ss(static_cast<unsigned short>(halves[2 * i] | halves[2 * i + 1] << 8));
}

void HalvesToFloatsPortable(const unsigned char* halves, float* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        _Float16 h;
        std::memcpy(&h, halves + 2 * i, sizeof h);
        out[i] = static_cast<float>(h);
    }
}

}  // namespace

void HalvesToFloats(const unsigned char* halves, float* out, size_t count) {
    // Asked once and kept; the F16C variant would stop on an illegal instruction on a CPU without
    // it.
    static const bool f16c = __builtin_cpu_supports("x86-64-v3");
    (f16c ? HalvesToFloatsF16c : HalvesToFloatsPortable)(halves, out, count);
}

// Ties differ from ToHalf: 1 + 2^-11 becomes 0x3c00 here and 0x3c01 there. Values beyond the half
// range become infinity here.
__attribute__((target_clones("arch=x86-64-v3", "default"))) void FloatsToHalves(const float* values,
                                                                                uint16_t* out, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Floats8 f;
        std::memcpy(&f, values + i, sizeof f);
        const Halves8 h = __builtin_convertvector(f, Halves8);
        std::memcpy(out + i, &h, sizeof h);
    }
    for (; i < count; ++i) {
        const _Float16 h = static_cast<_Float16>(values[i]);
        std::memcpy(out + i, &h, sizeof h);
    }
}

}  // namespace recognizer
