#include "recognizer/Gemm.h"

#include "recognizer/HalfFloat.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace recognizer {
namespace {

// Eight or sixteen floats as one value. The eight-float kernel keeps its
// tiles in AVX registers in the x86-64-v3 clone (pairs of SSE registers in the
// baseline one); the sixteen-float kernel is only built for AVX-512.
typedef float Floats8 __attribute__((vector_size(32)));
typedef float Floats16 __attribute__((vector_size(64)));

template <typename V>
[[gnu::always_inline]] inline V Load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline float HalfToFloat(uint16_t bits) {
    _Float16 h;
    std::memcpy(&h, &bits, sizeof h);
    return static_cast<float>(h);
}

[[gnu::always_inline]] inline float Sum(Floats8 v) {
    float total = 0.0f;
    for (int l = 0; l < 8; ++l) total += v[l];
    return total;
}

// A register tile of C: Rows x (2 vectors) over the whole depth k. `panel`
// holds the tile's columns of B packed row after row. 6 x 16 fills AVX2's
// sixteen registers with twelve accumulators, two B vectors and a broadcast;
// 12 x 32 does the same with AVX-512's thirty-two.
template <typename V>
struct Kernel {
    static constexpr size_t kLanes = sizeof(V) / sizeof(float);
    static constexpr size_t kCols = 2 * kLanes;

    template <size_t Rows>
    [[gnu::always_inline]] static inline void Tile(const float* a, const float* panel, const float* bias,
                                                   float* c, size_t n, size_t k) {
        V left[Rows], right[Rows];
        for (size_t r = 0; r < Rows; ++r) left[r] = right[r] = V{} + bias[r];
        for (size_t p = 0; p < k; ++p) {
            const V b0 = Load<V>(panel + p * kCols);
            const V b1 = Load<V>(panel + p * kCols + kLanes);
            for (size_t r = 0; r < Rows; ++r) {
                const float scale = a[r * k + p];
                left[r] += scale * b0;
                right[r] += scale * b1;
            }
        }
        for (size_t r = 0; r < Rows; ++r) {
            std::memcpy(c + r * n, &left[r], sizeof(V));
            std::memcpy(c + r * n + kLanes, &right[r], sizeof(V));
        }
    }

    // A tile of 1 .. Rows rows.
    template <size_t Rows>
    [[gnu::always_inline]] static inline void TileOfRows(size_t rows, const float* a, const float* panel,
                                                       const float* bias, float* c, size_t n, size_t k) {
        if constexpr (Rows > 0) {
            if (rows == Rows) return Tile<Rows>(a, panel, bias, c, n, k);
            TileOfRows<Rows - 1>(rows, a, panel, bias, c, n, k);
        }
    }

    // The columns of B packed panel after panel in as many panels as fit this many bytes:
    // the block of A's rows widened for them is then read from the cache for every panel.
    static constexpr size_t kPanelBytes = 512 * 1024;

    template <size_t Rows>
    [[gnu::always_inline]] static inline void Run(const uint16_t* a, const float* b, const float* bias, float* c,
                                                  size_t m, size_t n, size_t k, std::vector<float>& scratch) {
        const size_t fullCols = n - n % kCols;
        const size_t chunkCols = std::max(kCols, kPanelBytes / (k * sizeof(float)) / kCols * kCols);
        const size_t room = Rows * k + std::min(chunkCols, n) * k;
        if (scratch.size() < room) scratch.resize(room);
        float* rows = scratch.data();
        float* panels = rows + Rows * k;
        for (size_t first = 0; first < n; first += chunkCols) {
            const size_t chunkEnd = std::min(n, first + chunkCols);
            const size_t packedEnd = std::min(chunkEnd, fullCols);
            // Each panel is packed once so that the tiles read it as one sequential stream.
            for (size_t j = first; j < packedEnd; j += kCols)
                for (size_t p = 0; p < k; ++p)
                    std::copy(b + p * n + j, b + p * n + j + kCols, panels + (j - first) * k + p * kCols);
            for (size_t i = 0; i < m; i += Rows) {
                const size_t count = std::min(Rows, m - i);
                HalvesToFloats(reinterpret_cast<const unsigned char*>(a + i * k), rows, count * k);
                for (size_t j = first; j < packedEnd; j += kCols)
                    TileOfRows<Rows>(count, rows, panels + (j - first) * k, bias + i, c + i * n + j, n, k);
                if (packedEnd < chunkEnd)
                    Edge(rows, b + packedEnd, bias + i, c + i * n + packedEnd, count, chunkEnd - packedEnd, n, k);
            }
        }
    }

    static void Edge(const float* a, const float* b, const float* bias, float* c, size_t rows, size_t cols,
                     size_t n, size_t k) {
        for (size_t r = 0; r < rows; ++r)
            for (size_t j = 0; j < cols; ++j) {
                float sum = bias[r];
                for (size_t p = 0; p < k; ++p) sum += a[r * k + p] * b[p * n + j];
                c[r * n + j] = sum;
            }
    }
};

}  // namespace

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten)) void GemmBiasAvx2(
    const uint16_t* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k,
    std::vector<float>& scratch) {
    Kernel<Floats8>::Run<6>(a, b, bias, c, m, n, k, scratch);
}

__attribute__((target("arch=x86-64-v4"), flatten)) void GemmBiasAvx512(const uint16_t* a, const float* b,
                                                                       const float* bias, float* c, size_t m,
                                                                       size_t n, size_t k,
                                                                       std::vector<float>& scratch) {
    Kernel<Floats16>::Run<12>(a, b, bias, c, m, n, k, scratch);
}

bool CpuHasAvx512() {
    static const bool has = __builtin_cpu_supports("x86-64-v4");
    return has;
}

void GemmBias(const uint16_t* a, const float* b, const float* bias, float* c, size_t m, size_t n, size_t k,
              std::vector<float>& scratch) {
    (CpuHasAvx512() ? GemmBiasAvx512 : GemmBiasAvx2)(a, b, bias, c, m, n, k, scratch);
}

namespace {

// 16-bit weights to floats, eight at a time: F16C's conversion where the CPU
// has it (inlined by GemvF16c's flatten), else one by one.
struct F16cHalves {
    __attribute__((target("arch=x86-64-v3"))) static inline Floats8 Load(const uint16_t* p) {
        return reinterpret_cast<Floats8>(_mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    }
};

struct PortableHalves {
    [[gnu::always_inline]] static inline Floats8 Load(const uint16_t* p) {
        Floats8 v;
        for (int l = 0; l < 8; ++l) v[l] = HalfToFloat(p[l]);
        return v;
    }
};

// y = A x + bias for `Count` vectors sharing each pass over A, four rows at a
// time so that every load of x serves four rows.
template <typename Halves, size_t Count>
[[gnu::always_inline]] inline void GemvHalves(const uint16_t* a, const float* const* x, const float* bias,
                                              float* const* y, size_t m, size_t k) {
    constexpr size_t kRowBlock = 4;
    const size_t fullK = k - k % 8;
    size_t i = 0;
    for (; i + kRowBlock <= m; i += kRowBlock) {
        Floats8 sums[kRowBlock][Count] = {};
        for (size_t p = 0; p < fullK; p += 8) {
            Floats8 xs[Count];
            for (size_t v = 0; v < Count; ++v) xs[v] = Load<Floats8>(x[v] + p);
            for (size_t r = 0; r < kRowBlock; ++r) {
                const Floats8 weights = Halves::Load(a + (i + r) * k + p);
                for (size_t v = 0; v < Count; ++v) sums[r][v] += weights * xs[v];
            }
        }
        for (size_t r = 0; r < kRowBlock; ++r)
            for (size_t v = 0; v < Count; ++v) {
                float sum = bias[i + r] + Sum(sums[r][v]);
                for (size_t p = fullK; p < k; ++p) sum += HalfToFloat(a[(i + r) * k + p]) * x[v][p];
                y[v][i + r] = sum;
            }
    }
    for (; i < m; ++i)
        for (size_t v = 0; v < Count; ++v) {
            float sum = bias[i];
            for (size_t p = 0; p < k; ++p) sum += HalfToFloat(a[i * k + p]) * x[v][p];
            y[v][i] = sum;
        }
}

template <size_t Count>
__attribute__((target("arch=x86-64-v3"), flatten)) void GemvF16c(const uint16_t* a, const float* const* x,
                                                                  const float* bias, float* const* y, size_t m,
                                                                  size_t k) {
    GemvHalves<F16cHalves, Count>(a, x, bias, y, m, k);
}

template <size_t Count>
void GemvPortable(const uint16_t* a, const float* const* x, const float* bias, float* const* y, size_t m, size_t k) {
    GemvHalves<PortableHalves, Count>(a, x, bias, y, m, k);
}

template <size_t Count>
void Gemv(const uint16_t* a, const float* const* x, const float* bias, float* const* y, size_t m, size_t k) {
    static const bool f16c = __builtin_cpu_supports("x86-64-v3");
    (f16c ? GemvF16c<Count> : GemvPortable<Count>)(a, x, bias, y, m, k);
}

}  // namespace

void GemvHalfBias(const uint16_t* a, const float* x, const float* bias, float* y, size_t m, size_t k) {
    Gemv<1>(a, &x, bias, &y, m, k);
}

void GemvHalfBias2(const uint16_t* a, const float* x0, const float* x1, const float* bias, float* y0, float* y1,
                   size_t m, size_t k) {
    const float* x[] = {x0, x1};
    float* y[] = {y0, y1};
    Gemv<2>(a, x, bias, y, m, k);
}

}  // namespace recognizer
