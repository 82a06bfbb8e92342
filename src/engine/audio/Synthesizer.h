#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthPreset.h"

namespace engine {

// Turns presets into sound: each voice is rendered, the voices are layered at their delays,
// and the mix is peak-normalised (with headroom) before the preset's volume is applied.
class Synthesizer {
public:
    explicit Synthesizer(int sampleRate = AudioClip::kDefaultSampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }

    // The preset as a finished mono clip named after it, Duration() seconds long.
    AudioClip Render(const SynthPreset& preset) const;
    // The same sound as float samples, FrameCount(preset) of them.
    std::vector<float> RenderSamples(const SynthPreset& preset) const;
    std::int64_t FrameCount(const SynthPreset& preset) const;

    // The layered voices times the preset's volume, without normalisation: how the preset
    // sounds as one hit of a drum track, at a level that does not depend on the other hits.
    std::vector<float> RenderHit(const SynthPreset& preset) const;

    // The preset played as an instrument note: transposed so that its root sounds at
    // `frequency`, held for `holdSeconds`, then released (the release follows the hold).
    // Voices marked fixedLength keep their own duration; the preset's length does not apply.
    // Not normalised, like RenderHit.
    std::vector<float> RenderNote(const SynthPreset& preset, double frequency, double holdSeconds) const;

private:
    std::vector<float> Mix(const SynthPreset& preset, const std::vector<SynthVoice>& voices,
                           double pitchScale, double seconds) const;

    int sampleRate_;
};

}  // namespace engine
