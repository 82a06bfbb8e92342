#include "recognizer/Gemm.h"

#include <algorithm>

namespace recognizer {
namespace {

constexpr size_t kRows = 4;
constexpr size_t kCols = 32;

// One kRows x kCols tile of C over the whole depth k: the accumulators stay in
// vector registers and each B row is loaded once per tile.
template <size_t Rows, size_t Cols>
[[gnu::always_inline]] inline void Tile(const float* a, const float* b, const float* bias, float* c, size_t n, size_t k, size_t lda) {
    float acc[Rows][Cols];
    for (size_t r = 0; r < Rows; ++r)
        for (size_t j = 0; j < Cols; ++j) acc[r][j] = bias[r];
    for (size_t p = 0; p < k; ++p) {
        const float* row = b + p * n;
        for (size_t r = 0; r < Rows; ++r) {
            const float scale = a[r * lda + p];
            for (size_t j = 0; j < Cols; ++j) acc[r][j] += scale * row[j];
        }
    }
    for (size_t r = 0; r < Rows; ++r)
        for (size_t j = 0; j < Cols; ++j) c[r * n + j] = acc[r][j];
}

void Edge(const float* a, const float* b, const float* bias, float* c, size_t rows, size_t cols, size_t n, size_t k,
          size_t lda) {
    for (size_t r = 0; r < rows; ++r)
        for (size_t j = 0; j < cols; ++j) {
            float sum = bias[r];
            for (size_t p = 0; p < k; ++p) sum += a[r * lda + p] * b[p * n + j];
            c[r * n + j] = sum;
        }
}

}  // namespace

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten))
void GemmBias(const float* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k) {
    const size_t fullRows = m - m % kRows;
    const size_t fullCols = n - n % kCols;
    for (size_t i = 0; i < fullRows; i += kRows) {
        for (size_t j = 0; j < fullCols; j += kCols)
            Tile<kRows, kCols>(a + i * k, b + j, bias + i, c + i * n + j, n, k, k);
        if (fullCols < n)
            Edge(a + i * k, b + fullCols, bias + i, c + i * n + fullCols, kRows, n - fullCols, n, k, k);
    }
    if (fullRows < m) Edge(a + fullRows * k, b, bias + fullRows, c + fullRows * n, m - fullRows, n, n, k, k);
}

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten))
void GemvBias(const float* a, const float* x, const float* bias, float* y, size_t m, size_t k) {
    constexpr size_t kLanes = 16;
    for (size_t i = 0; i < m; ++i) {
        const float* row = a + i * k;
        float partial[kLanes] = {};
        size_t p = 0;
        for (; p + kLanes <= k; p += kLanes)
            for (size_t l = 0; l < kLanes; ++l) partial[l] += row[p + l] * x[p + l];
        float sum = bias[i];
        for (; p < k; ++p) sum += row[p] * x[p];
        for (size_t l = 0; l < kLanes; ++l) sum += partial[l];
        y[i] = sum;
    }
}

}  // namespace recognizer
