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

    // Repeats of the whole mix, each `delay` seconds after the one before and `feedback` times as
    // loud; the first repeat sounds at `mix` times the original.
    struct Echo {
        double delay = 0;
        double feedback = 0;
        double mix = 0;

        bool active() const { return delay > 0 && mix > 0; }
        // Seconds the repeats ring on after the voices end, until they are 60 dB down.
        double RingSeconds() const;
    };

    std::string name;
    std::vector<SynthVoice> voices;
    std::uint32_t seed = 1;      // noise generator seed: same seed, same samples
    double peak = kDefaultPeak;  // the loudest sample is scaled to this, 0 = leave as mixed
    double volume = 1;           // applied after normalisation
    double length = 0;           // seconds of the clip; 0 = until the sound has died away
    Echo echo;

    // Seconds of the clip: `length`, or until the last voice and its echoes have finished.
    double Duration() const;
    // Seconds until the last of these voices has finished.
    static double EndOf(const std::vector<SynthVoice>& voices);
    // Pitch the preset is written at (its first voice); melodies transpose relative to it.
    double RootFrequency() const;

    // Reads a preset; top-level voice fields are defaults for every entry of "voices".
    // Throws std::runtime_error naming the preset and the offending field.
    static SynthPreset FromJson(const nlohmann::json& json, const std::string& fallbackName);
};

}  // namespace engine
