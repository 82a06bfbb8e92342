#include "engine/audio/NoiseGenerator.h"

namespace engine {

NoiseGenerator::NoiseGenerator(std::uint32_t seed) {
    // Spread nearby seeds apart (splitmix-style) and avoid the all-zero state.
    std::uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    state_ = z == 0 ? 0x6D2B79F5u : z;
}

float NoiseGenerator::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace engine
