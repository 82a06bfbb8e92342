#pragma once
#include <cstdint>

namespace engine {

// Seeded white noise (xorshift32), identical on every platform: a preset's noise is
// part of its sound, so the same seed must give the same samples.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint32_t seed);

    // Uniform in [-1, 1).
    float Next();

private:
    std::uint32_t state_;
};

}  // namespace engine
