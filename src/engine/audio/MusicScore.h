#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/MusicTrack.h"

namespace engine {

// A music loop as composed in data/Sound/*.json: tempo, bars and tracks (format in data/README.md).
struct MusicScore {
    // Finds a preset of the sound library by name (nullptr when there is none).
    using PresetLookup = std::function<const SynthPreset*(const std::string&)>;

    std::string name;
    double tempo = 100;  // beats per minute
    int beatsPerBar = 4;
    int bars = 4;
    double peak = 0.8;  // normalisation target of the finished loop
    double volume = 1;
    std::vector<MusicTrack> tracks;

    double LoopBeats() const { return static_cast<double>(bars) * beatsPerBar; }
    double LoopSeconds() const { return LoopBeats() * 60.0 / tempo; }

    // Instruments are presets of the library (by name), or written inline in the file.
    // Throws std::runtime_error naming the music and what is wrong.
    static MusicScore FromJson(const nlohmann::json& json, const std::string& fallbackName,
                               const PresetLookup& lookup);
};

}  // namespace engine
