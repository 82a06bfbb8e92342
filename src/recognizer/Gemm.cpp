#include "recognizer/Gemm.h"

#include <algorithm>
#include <vector>

namespace recognizer {
namespace {

constexpr size_t kRows = 6;
constexpr size_t kCols = 16;

// Eight floats as one value: AVX registers in the x86-64-v3 clone, pairs of
// SSE registers in the baseline one.
typedef float Lanes __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Lanes Load(const float* p) {
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline float Sum(Lanes v) {
    float total = 0.0f;
    for (int l = 0; l < 8; ++l) total += v[l];
    return total;
}

// One Rows x 16 tile of C over the whole depth k. 6 x 16 keeps the twelve
// accumulators, two B vectors and a broadcast within AVX2's sixteen registers.
// `panel` holds the tile's 16 columns of B packed row after row.
template <size_t Rows>
[[gnu::always_inline]] inline void Tile(const float* a, const float* panel, const float* bias, float* c, size_t n,
                                        size_t k, size_t lda) {
    Lanes left[Rows], right[Rows];
    for (size_t r = 0; r < Rows; ++r) left[r] = right[r] = Lanes{} + bias[r];
    for (size_t p = 0; p < k; ++p) {
        const Lanes b0 = Load(panel + p * kCols);
        const Lanes b1 = Load(panel + p * kCols + 8);
        for (size_t r = 0; r < Rows; ++r) {
            const float scale = a[r * lda + p];
            left[r] += scale * b0;
            right[r] += scale * b1;
        }
    }
    for (size_t r = 0; r < Rows; ++r) {
        __builtin_memcpy(c + r * n, &left[r], sizeof(Lanes));
        __builtin_memcpy(c + r * n + 8, &right[r], sizeof(Lanes));
    }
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
    const size_t fullCols = n - n % kCols;
    // Each 16-column panel of B is packed once so that the tiles read it as one
    // sequential stream, and reused by every block of rows.
    std::vector<float> panel(k * kCols);
    for (size_t j = 0; j < fullCols; j += kCols) {
        for (size_t p = 0; p < k; ++p) std::copy(b + p * n + j, b + p * n + j + kCols, panel.data() + p * kCols);
        size_t i = 0;
        for (; i + kRows <= m; i += kRows) Tile<kRows>(a + i * k, panel.data(), bias + i, c + i * n + j, n, k, k);
        const float* rest = a + i * k;
        float* out = c + i * n + j;
        switch (m - i) {
            case 5: Tile<5>(rest, panel.data(), bias + i, out, n, k, k); break;
            case 4: Tile<4>(rest, panel.data(), bias + i, out, n, k, k); break;
            case 3: Tile<3>(rest, panel.data(), bias + i, out, n, k, k); break;
            case 2: Tile<2>(rest, panel.data(), bias + i, out, n, k, k); break;
            case 1: Tile<1>(rest, panel.data(), bias + i, out, n, k, k); break;
            default: break;
        }
    }
    if (fullCols < n) Edge(a, b + fullCols, bias, c + fullCols, m, n - fullCols, n, k, k);
}

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten))
void GemvBias(const float* a, const float* x, const float* bias, float* y, size_t m, size_t k) {
    for (size_t i = 0; i < m; ++i) {
        const float* row = a + i * k;
        Lanes even = {}, odd = {};
        size_t p = 0;
        for (; p + 16 <= k; p += 16) {
            even += Load(row + p) * Load(x + p);
            odd += Load(row + p + 8) * Load(x + p + 8);
        }
        float sum = bias[i] + Sum(even + odd);
        for (; p < k; ++p) sum += row[p] * x[p];
        y[i] = sum;
    }
}

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten))
void GemvBias2(const float* a, const float* x0, const float* x1, const float* bias, float* y0, float* y1, size_t m,
               size_t k) {
    for (size_t i = 0; i < m; ++i) {
        const float* row = a + i * k;
        Lanes first = {}, second = {};
        size_t p = 0;
        for (; p + 8 <= k; p += 8) {
            const Lanes weights = Load(row + p);
            first += weights * Load(x0 + p);
            second += weights * Load(x1 + p);
        }
        float sum0 = bias[i] + Sum(first);
        float sum1 = bias[i] + Sum(second);
        for (; p < k; ++p) {
            sum0 += row[p] * x0[p];
            sum1 += row[p] * x1[p];
        }
        y0[i] = sum0;
        y1[i] = sum1;
    }
}

}  // namespace recognizer
