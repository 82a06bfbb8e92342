#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SynthVoice.h"

namespace engine {

// Renders one voice sample by sample: oscillator, filters, then envelope and tremolo,
// so that the envelope (zero at both ends) is the last thing to shape the sound.
class VoiceRenderer {
public:
    VoiceRenderer(const SynthVoice& voice, int sampleRate, std::uint32_t seed, double pitchScale = 1.0);

    // `duration` seconds of the voice, starting at its own time zero.
    std::vector<float> Render(double duration) const;

    // Instantaneous pitch at time t, after slide, arpeggio and vibrato.
    double FrequencyAt(double t) const;

private:
    const SynthVoice& voice_;
    int sampleRate_;
    std::uint32_t seed_;
    double pitchScale_;
};

}  // namespace engine
