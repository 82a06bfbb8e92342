#pragma once

namespace engine {

// Second-order low-pass or high-pass filter (the classic audio-cookbook biquad).
// Coefficients may be changed while running, which is how cutoff sweeps are made.
class BiquadFilter {
public:
    enum class Kind { LowPass, HighPass };

    BiquadFilter(Kind kind, double sampleRate) : kind_(kind), sampleRate_(sampleRate) {}

    void SetCutoff(double hz, double resonance);
    float Process(float x);

private:
    Kind kind_;
    double sampleRate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace engine
