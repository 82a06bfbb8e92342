#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/SynthVoice.h"

namespace engine {

// A sound described by parameters: layered voices, then peak normalisation and a volume.
// Written by sound designers as JSON in data/Sound/ (format in data/README.md).
struct SynthPreset {
    static constexpr double kDefaultPeak = 0.89;  // -1 dBFS of headroom

    std::string name;
    std::vector<SynthVoice> voices;
    std::uint32_t seed = 1;      // noise generator seed: same seed, same samples
    double peak = kDefaultPeak;  // the loudest sample is scaled to this, 0 = leave as mixed
    double volume = 1;           // applied after normalisation
    double length = 0;           // seconds of the clip; 0 = until the last voice has finished

    // Seconds of the clip: `length`, or until the last voice has finished.
    double Duration() const;
    // Pitch the preset is written at (its first voice); melodies transpose relative to it.
    double RootFrequency() const;

    // Reads a preset; top-level voice fields are defaults for every entry of "voices".
    // Throws std::runtime_error naming the preset and the offending field.
    static SynthPreset FromJson(const nlohmann::json& json, const std::string& fallbackName);
};

}  // namespace engine
