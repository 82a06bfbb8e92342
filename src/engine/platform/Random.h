#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <ranges>

namespace engine {

// The one random source of the whole game, so that `--seed N` replays a run exactly.
// Not thread-safe on purpose: only the main thread draws numbers.
class Random {
 public:
  static void Seed(std::uint32_t seed);

  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float between the two bounds, both included.
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  static float Value();

  template <std::ranges::random_access_range Items>
  static void Shuffle(Items&& items) {
    std::ranges::shuffle(items, Generator());
  }

  static std::mt19937& Generator();
};

}  // namespace engine
