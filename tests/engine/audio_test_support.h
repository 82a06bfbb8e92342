#pragma once
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/SynthPreset.h"

namespace audio_test {

// Pitch measured the way an oscilloscope user would: rising zero crossings per second
// between two times of the sound.
inline double MeasuredFrequency(const std::vector<float>& samples, int sampleRate, double from, double to) {
    auto first = static_cast<size_t>(from * sampleRate);
    auto last = std::min(samples.size(), static_cast<size_t>(to * sampleRate));
    size_t firstCrossing = 0, lastCrossing = 0;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings == 0) firstCrossing = i;
            lastCrossing = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(sampleRate) /
           static_cast<double>(lastCrossing - firstCrossing);
}

inline engine::SynthPreset Preset(const nlohmann::json& json) {
    return engine::SynthPreset::FromJson(json, "test");
}

// A plain sine that holds its level: the simplest sound to measure.
inline nlohmann::json SteadySine(double frequency, double duration) {
    return {{"waveform", "sine"},
            {"frequency", frequency},
            {"duration", duration},
            {"envelope", {{"attack", 0.01}, {"decay", 0}, {"sustain", 1}, {"release", 0.01}}}};
}

}  // namespace audio_test
