/*
 * Computes a voice one sample at a time. For each sample the pitch becomes a step in cycles, the
 * oscillator turns that into a wave value, and the filters and the level shape it. Oscillator and
 * filters are local to Render, so each call starts afresh from the same seed and gives the same
 * samples.
 */
#include "engine/audio/VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/audio/BiquadFilter.h"
#include "engine/audio/NoiseGenerator.h"

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kFilterUpdateInterval = 16;  // samples between cutoff updates during a sweep

// Band-limited step correction: removes most of the aliasing of hard wave edges.
double PolyBlep(double phase, double dt) {
    // Just after an edge the correction climbs from -1 to 0 within one sample step; halfway
    // through it is -0.25.
    if (phase < dt) {
        double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    // Just before the wrap it climbs from 0 to 1, so a corrected saw meets itself near 0 on both
    // sides of the jump.
    if (phase > 1.0 - dt) {
        double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

class Oscillator {
public:
    Oscillator(const SynthVoice& voice, std::uint32_t seed) : voice_(voice), noise_(seed) {
        // Weights become shares of the total: sine 3 with noise 1 sounds as 0.75 and 0.25.
        double total = voice.wave.Total();
        sine_ = voice.wave.sine / total;
        square_ = voice.wave.square / total;
        saw_ = voice.wave.saw / total;
        triangle_ = voice.wave.triangle / total;
        noiseWeight_ = voice.wave.noise / total;
    }

    // One sample at the current phase, then advance by one sample at `dt` cycles per sample.
    double Next(double dt) {
        double out = 0;
        if (sine_ > 0) out += sine_ * std::sin(kTwoPi * phase_);
        if (square_ > 0) out += square_ * Square(dt);
        if (saw_ > 0) out += saw_ * (2.0 * phase_ - 1.0 - PolyBlep(phase_, dt));
        // The quarter-cycle shift starts the triangle at 0 and peaks it at phase 0.25, in step
        // with the sine.
        if (triangle_ > 0) out += triangle_ * (1.0 - 4.0 * std::fabs(std::fmod(phase_ + 0.25, 1.0) - 0.5));
        if (noiseWeight_ > 0) out += noiseWeight_ * noise_.Next();
        phase_ += dt;
        // Keeps the phase within one cycle, which PolyBlep and the duty comparison rely on.
        phase_ -= std::floor(phase_);
        return out;
    }

private:
    double Square(double dt) const {
        // The wave rises at phase 0 and falls at `duty`, so the second correction is subtracted
        // with its phase shifted to that edge; adding 1 first keeps fmod's argument from going
        // negative. A duty of 0.25 averages -0.5, so the levels become 1.5 and -0.5.
        double duty = voice_.duty;
        double naive = phase_ < duty ? 1.0 : -1.0;
        double edges = PolyBlep(phase_, dt) - PolyBlep(std::fmod(phase_ - duty + 1.0, 1.0), dt);
        // Remove the offset of uneven duty cycles so layered voices stay centred.
        return naive + edges - (2.0 * duty - 1.0);
    }

    const SynthVoice& voice_;
    NoiseGenerator noise_;
    double phase_ = 0;
    double sine_, square_, saw_, triangle_, noiseWeight_;
};

}  // namespace

// The voice is held by reference and must outlive the renderer.
VoiceRenderer::VoiceRenderer(const SynthVoice& voice, int sampleRate, std::uint32_t seed, double pitchScale)
    : voice_(voice), sampleRate_(sampleRate), seed_(seed), pitchScale_(pitchScale) {}

double VoiceRenderer::FrequencyAt(double t) const {
    const SynthVoice& v = voice_;
    // This is the slide rate integrated over time: slide 100 with deltaSlide 50 has moved 300
    // after 2 seconds, in Hz or octaves by mode.
    double sweep = v.slide * t + 0.5 * v.deltaSlide * t * t;
    double f = v.slideMode == SlideMode::Linear ? (v.frequency + sweep) * pitchScale_
                                                : v.frequency * pitchScale_ * std::exp2(sweep);
    // The limits are transposed with the note, and they bound the slide alone: arpeggio and
    // vibrato come later and may pass them.
    f = std::clamp(f, v.minFrequency * pitchScale_, v.maxFrequency * pitchScale_);
    if (!v.arpeggio.empty()) {
        // With three offsets of 0.1 s each, t = 0.35 gives step 3, which loops to offset 0 or
        // holds at offset 2. The step length must be above zero.
        auto step = static_cast<size_t>(t / v.arpeggioStep);
        size_t count = v.arpeggio.size();
        step = v.arpeggioLoop ? step % count : std::min(step, count - 1);
        f *= std::exp2(v.arpeggio[step] / 12.0);
    }
    if (v.vibratoDepth > 0 && v.vibratoSpeed > 0)
        f *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * v.vibratoSpeed * t) / 12.0);
    // Stays just under half the sample rate, so the oscillator moves less than half a cycle per
    // sample.
    return std::clamp(f, 1.0, sampleRate_ * 0.49);
}

std::vector<float> VoiceRenderer::Render(double duration) const {
    const SynthVoice& v = voice_;
    auto frames = static_cast<size_t>(std::llround(duration * sampleRate_));
    std::vector<float> out(frames);
    Oscillator oscillator(v, seed_);
    std::optional<BiquadFilter> lowPass, highPass;
    if (v.lowPass > 0) lowPass.emplace(BiquadFilter::Kind::LowPass, sampleRate_);
    if (v.highPass > 0) highPass.emplace(BiquadFilter::Kind::HighPass, sampleRate_);

    // Most notes hold one pitch: it is worked out once instead of at every sample.
    const bool steadyPitch = v.slide == 0 && v.deltaSlide == 0 && v.arpeggio.empty() &&
                             !(v.vibratoDepth > 0 && v.vibratoSpeed > 0);
    const double steadyStep = FrequencyAt(0) / sampleRate_;
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate_;
        // The first sample sets the cutoffs even without a sweep; later updates are needed only
        // when they move.
        if (i % kFilterUpdateInterval == 0 && (i == 0 || v.filterSweep != 0)) {
            double sweep = std::exp2(v.filterSweep * t);
            if (lowPass) lowPass->SetCutoff(v.lowPass * sweep, v.resonance);
            if (highPass) highPass->SetCutoff(v.highPass * sweep, v.resonance);
        }
        auto sample = static_cast<float>(oscillator.Next(steadyPitch ? steadyStep : FrequencyAt(t) / sampleRate_));
        if (lowPass) sample = lowPass->Process(sample);
        if (highPass) sample = highPass->Process(sample);
        double level = v.envelope.LevelAt(t, duration) * v.volume;
        // The level starts at full and dips to 1 - depth half a cycle later: a depth of 0.4 swings
        // between 1 and 0.6.
        if (v.tremoloDepth > 0 && v.tremoloSpeed > 0)
            level *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * v.tremoloSpeed * t));
        out[i] = static_cast<float>(sample * level);
    }
    return out;
}

}  // namespace engine
