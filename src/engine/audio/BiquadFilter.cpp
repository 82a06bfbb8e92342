/*
 * Turns a cutoff and resonance into normalised filter coefficients and runs samples through them
 * one at a time. SetCutoff leaves the two delay values alone, so a sweep carries on without a
 * restart.
 */
#include "engine/audio/BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void BiquadFilter::SetCutoff(double hz, double resonance) {
    // Keeps the cutoff below half the sample rate: at 44100 Hz the top is 19845 Hz.
    double cutoff = std::clamp(hz, 10.0, sampleRate_ * 0.45);
    double w0 = 2.0 * std::numbers::pi * cutoff / sampleRate_;
    double cosW = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * std::max(resonance, 0.1));
    double a0 = 1.0 + alpha;
    if (kind_ == Kind::LowPass) {
        b0_ = (1.0 - cosW) / 2.0 / a0;
        b1_ = (1.0 - cosW) / a0;
    } else {
        b0_ = (1.0 + cosW) / 2.0 / a0;
        b1_ = -(1.0 + cosW) / a0;
    }
    b2_ = b0_;
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
}

float BiquadFilter::Process(float x) {
    // Transposed direct form II: stable under coefficient changes between samples.
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

}  // namespace engine
