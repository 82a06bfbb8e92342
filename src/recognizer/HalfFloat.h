#pragma once

#include <cstddef>
#include <cstdint>

namespace recognizer {

// 16-bit floats (IEEE binary16) as the model file stores its weights. The bulk
// conversions use the CPU's own conversion instructions where it has them.

// One value, rounded to nearest with ties away from zero and clamped to the
// largest finite half: the rounding every model file was written with.
uint16_t ToHalf(float value);

// `count` halves, read from possibly unaligned little-endian bytes.
void HalvesToFloats(const unsigned char* halves, float* out, size_t count);

// `count` floats to halves, rounded to nearest even (exact for values that
// came from halves).
void FloatsToHalves(const float* values, uint16_t* out, size_t count);

}  // namespace recognizer
