#include "engine/platform/Random.h"

#include <algorithm>

namespace engine {

namespace {

// 2^24 steps: every step is exactly representable in a float.
constexpr std::uint32_t kValueSteps = 1u << 24;

}  // namespace

std::mt19937& Random::Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float drawn = minInclusive + (maxInclusive - minInclusive) * Value();
  // Rounding may step just past a bound; the caller was promised both bounds hold.
  return std::clamp(drawn, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
  const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kValueSteps)(Generator());
  return static_cast<float>(step) / static_cast<float>(kValueSteps);
}

}  // namespace engine
