#pragma once

#include <cstddef>

namespace recognizer {

// C[m x n] = A[m x k] * B[k x n] + bias[m] (per row), all row-major.
// Blocked for registers and cache; compiled for several instruction sets and
// picked at run time, so the build stays portable.
void GemmBias(const float* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k);

// y[m] = A[m x k] * x[k] + bias[m].
void GemvBias(const float* a, const float* x, const float* bias, float* y, size_t m, size_t k);

// y0 = A x0 + bias and y1 = A x1 + bias with one pass over A.
void GemvBias2(const float* a, const float* x0, const float* x1, const float* bias, float* y0, float* y1, size_t m,
               size_t k);

}  // namespace recognizer
