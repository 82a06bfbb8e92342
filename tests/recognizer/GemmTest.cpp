#include <gtest/gtest.h>

#include <random>

#include "recognizer/Gemm.h"
#include "recognizer/HalfFloat.h"

namespace recognizer {
namespace {

std::vector<float> RandomValues(size_t count, std::mt19937& random) {
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> out(count);
    for (float& v : out) v = value(random);
    return out;
}

// The weights as a model keeps them: 16-bit floats, and the floats they stand for.
struct HalfMatrix {
    std::vector<uint16_t> halves;
    std::vector<float> values;
};

HalfMatrix RandomHalves(size_t count, std::mt19937& random) {
    const std::vector<float> drawn = RandomValues(count, random);
    HalfMatrix matrix{std::vector<uint16_t>(count), std::vector<float>(count)};
    FloatsToHalves(drawn.data(), matrix.halves.data(), count);
    HalvesToFloats(reinterpret_cast<const unsigned char*>(matrix.halves.data()), matrix.values.data(), count);
    return matrix;
}

// Shapes that exercise full tiles, leftover rows and columns, and products wider than one
// block of packed columns, for every kernel this CPU can run; the product must be exact in the
// values the 16-bit weights stand for.
TEST(GemmTest, MatchesTheTextbookProduct) {
    using Gemm = void (*)(const uint16_t*, const float*, const float*, float*, size_t, size_t, size_t,
                          std::vector<float>&);
    std::vector<std::pair<const char*, Gemm>> kernels{{"picked", GemmBias}, {"avx2", GemmBiasAvx2}};
    if (CpuHasAvx512()) kernels.push_back({"avx512", GemmBiasAvx512});
    std::mt19937 random(5);
    const struct {
        size_t m, n, k;
    } shapes[] = {{6, 16, 1},    {7, 37, 13},    {12, 32, 5},      {13, 65, 7},   {32, 64, 18},
                  {5, 15, 300},  {128, 64, 1152}, {20, 1000, 200}, {24, 200, 1500}};
    std::vector<float> scratch;
    for (const auto& [name, gemm] : kernels)
        for (const auto& s : shapes) {
            const HalfMatrix a = RandomHalves(s.m * s.k, random);
            const auto b = RandomValues(s.k * s.n, random);
            const auto bias = RandomValues(s.m, random);
            std::vector<float> c(s.m * s.n);
            gemm(a.halves.data(), b.data(), bias.data(), c.data(), s.m, s.n, s.k, scratch);
            for (size_t i = 0; i < s.m; ++i)
                for (size_t j = 0; j < s.n; ++j) {
                    double expected = bias[i];
                    for (size_t p = 0; p < s.k; ++p) expected += double(a.values[i * s.k + p]) * b[p * s.n + j];
                    ASSERT_NEAR(c[i * s.n + j], expected, 1e-4 * (1 + s.k))
                        << name << " " << s.m << "x" << s.n << "x" << s.k;
                }
        }
}

TEST(GemmTest, MatrixTimesOneOrTwoVectors) {
    std::mt19937 random(9);
    for (size_t k : {1, 8, 21, 2048}) {
        const size_t m = 11;
        const auto a = RandomValues(m * k, random);
        // The dense layers hold their weights as 16-bit floats; the product
        // must be exact in the values they stand for.
        std::vector<uint16_t> halves(a.size());
        FloatsToHalves(a.data(), halves.data(), a.size());
        std::vector<float> stored(a.size());
        HalvesToFloats(reinterpret_cast<const unsigned char*>(halves.data()), stored.data(), a.size());
        const auto x0 = RandomValues(k, random);
        const auto x1 = RandomValues(k, random);
        const auto bias = RandomValues(m, random);
        std::vector<float> single(m), y0(m), y1(m);
        GemvHalfBias(halves.data(), x0.data(), bias.data(), single.data(), m, k);
        GemvHalfBias2(halves.data(), x0.data(), x1.data(), bias.data(), y0.data(), y1.data(), m, k);
        for (size_t i = 0; i < m; ++i) {
            double first = bias[i], second = bias[i];
            for (size_t p = 0; p < k; ++p)
                first += double(stored[i * k + p]) * x0[p], second += double(stored[i * k + p]) * x1[p];
            EXPECT_NEAR(single[i], first, 1e-4 * (1 + k)) << "k " << k;
            EXPECT_NEAR(y0[i], first, 1e-4 * (1 + k)) << "k " << k;
            EXPECT_NEAR(y1[i], second, 1e-4 * (1 + k)) << "k " << k;
        }
    }
}

}  // namespace
}  // namespace recognizer
