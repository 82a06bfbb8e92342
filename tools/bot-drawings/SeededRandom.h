#pragma once
#include <cmath>
#include <cstdint>
#include <random>

// Random numbers that come out the same for a seed on every machine: the engine's raw output
// is fixed by the language, and the conversions to ranges are our own.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    double Uniform(double low, double high) {
        const double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
        return low + (high - low) * unit;
    }
    // Whole number from low to high, both included.
    int Int(int low, int high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(engine_() % span);
    }
    bool Chance(double probability) { return Uniform(0.0, 1.0) < probability; }
    double Normal(double mean, double deviation) {
        const double u1 = Uniform(1e-12, 1.0);
        const double u2 = Uniform(0.0, 1.0);
        return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    std::uint64_t Next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};
