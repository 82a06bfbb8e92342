#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recognizer {

// C[m x n] = A[m x k] * B[k x n] + bias[m] (per row), all row-major, with A
// (a layer's weights) stored as 16-bit floats and widened a block of rows at a
// time: the weights stay half the size in memory and in every pass over them.
// Blocked for registers and cache; the AVX-512 kernel where the CPU has it,
// else the AVX2 or the portable one, so the build stays portable. `scratch`
// holds the packed columns and widened rows, kept by the caller for the next call.
void GemmBias(const uint16_t* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k,
              std::vector<float>& scratch);

// The kernels GemmBias picks from, for tests and benchmarks. The AVX-512 one
// may only be called when CpuHasAvx512().
void GemmBiasAvx2(const uint16_t* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k,
                  std::vector<float>& scratch);
void GemmBiasAvx512(const uint16_t* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k,
                    std::vector<float>& scratch);
bool CpuHasAvx512();

// y[m] = A[m x k] * x[k] + bias[m], with A stored as 16-bit floats: half the
// memory traffic of the dense layers, whose weights do not fit in the cache.
void GemvHalfBias(const uint16_t* a, const float* x, const float* bias, float* y, size_t m, size_t k);

// y0 = A x0 + bias and y1 = A x1 + bias with one pass over A.
void GemvHalfBias2(const uint16_t* a, const float* x0, const float* x1, const float* bias, float* y0, float* y1,
                   size_t m, size_t k);

}  // namespace recognizer
