/*
 * Checks that seeded draws can be repeated and stay within their bounds. Random keeps one static
 * state, so each test seeds it first and the order of draws matters.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

struct Draws {
  std::vector<int> integers;
  std::vector<float> floats;
  std::vector<int> shuffled;
  bool operator==(const Draws&) const = default;
};

// Integer draws, float draws and a final shuffle all follow one seed, so a kind of draw that
// ignored the seed would show up as a difference.
Draws DrawAfterSeed(std::uint32_t seed) {
  Random::Seed(seed);
  Draws draws;
  for (int i = 0; i < 50; ++i) {
    draws.integers.push_back(Random::Range(1000, 10000));
    draws.floats.push_back(Random::Range(-2.0f, 2.0f));
    draws.floats.push_back(Random::Value());
  }
  draws.shuffled.resize(20);
  std::iota(draws.shuffled.begin(), draws.shuffled.end(), 0);
  Random::Shuffle(draws.shuffled);
  return draws;
}

TEST(PlatformRandom, TheSameSeedReplaysTheSameDraws) {
  const Draws first = DrawAfterSeed(1234);
  EXPECT_EQ(DrawAfterSeed(1234), first);
  EXPECT_NE(DrawAfterSeed(1235), first);
}

TEST(PlatformRandom, IntegerRangeExcludesItsUpperBoundAndAnEmptyRangeGivesTheMinimum) {
  Random::Seed(7);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 3000; ++i) {
    const int drawn = Random::Range(-1, 2);
    ASSERT_GE(drawn, -1);
    ASSERT_LT(drawn, 2);
    // Shifts the drawn values -1, 0 and 1 to the indexes 0, 1 and 2. About 1000 hits are expected
    // for each, so the limit of 800 below leaves a wide margin.
    ++seen[drawn + 1];
  }
  for (int count : seen) EXPECT_GT(count, 800);

  struct Empty {
    int min;
    int max;
  };
  // Equal bounds and reversed bounds both count as empty: Range(5, 4) gives 5.
  for (const auto& [min, max] : {Empty{5, 5}, Empty{5, 4}, Empty{0, -100}}) {
    EXPECT_EQ(Random::Range(min, max), min);
  }
}

TEST(PlatformRandom, FloatDrawsStayWithinTheirBounds) {
  Random::Seed(99);
  for (int i = 0; i < 5000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    const float ranged = Random::Range(0.5f, 1.5f);
    ASSERT_GE(ranged, 0.5f);
    ASSERT_LE(ranged, 1.5f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace engine
