/*
 * Layers rendered voices into one mono float buffer, then adds the echo, the preset volume and,
 * for a clip cut short, an end fade. Hits, notes and finished clips share that path through Mix
 * and differ in voice durations, pitch scale and the peak scaling that RenderSamples adds
 * afterwards. The sample rate is the one thing kept between calls.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/VoiceRenderer.h"

namespace engine {

namespace {
constexpr std::uint32_t kVoiceSeedStride = 7919;  // each layer gets noise of its own

// Adds the preset's repeats: w[i] = mix * x[i - D] + feedback * w[i - D].
void AddEcho(std::vector<float>& samples, const SynthPreset::Echo& echo, int sampleRate) {
    // A delay of 0.25 s at 44100 Hz gives a gap of 11025 samples. A zero gap would make a repeat
    // read itself, and a gap as long as the clip leaves no room for one.
    auto gap = static_cast<size_t>(std::llround(echo.delay * sampleRate));
    if (gap == 0 || gap >= samples.size()) return;
    // The repeats build up in their own buffer because the recursion needs the dry samples; adding
    // in place would feed earlier repeats through `mix` again. With mix and feedback both 0.5, a
    // lone 1.0 returns as 0.5, then 0.25.
    std::vector<float> repeats(samples.size());
    for (size_t i = gap; i < samples.size(); ++i) {
        repeats[i] = static_cast<float>(echo.mix * samples[i - gap] + echo.feedback * repeats[i - gap]);
    }
    for (size_t i = gap; i < samples.size(); ++i) samples[i] += repeats[i];
}

// A clip cut shorter than its voices fades out over its last milliseconds instead of clicking.
void FadeCutEnd(std::vector<float>& samples, int sampleRate) {
    auto fade = std::min(samples.size(), static_cast<size_t>(Envelope::kMinRamp * 2 * sampleRate));
    // Counts back from the end, so the last sample is multiplied by 0 and earlier ones by rising
    // fractions.
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace

std::vector<float> Synthesizer::Mix(const SynthPreset& preset, const std::vector<SynthVoice>& voices,
                                    double pitchScale, double seconds) const {
    std::vector<float> mix(static_cast<size_t>(std::llround(seconds * sampleRate_)));
    for (size_t i = 0; i < voices.size(); ++i) {
        const SynthVoice& voice = voices[i];
        // With preset seed 1 the layers get 1, 7920, 15839 and so on, the same at each render.
        auto seed = static_cast<std::uint32_t>(preset.seed + kVoiceSeedStride * i);
        std::vector<float> layer = VoiceRenderer(voice, sampleRate_, seed, pitchScale).Render(voice.duration);
        auto offset = static_cast<size_t>(std::llround(voice.delay * sampleRate_));
        for (size_t s = 0; s < layer.size() && offset + s < mix.size(); ++s) mix[offset + s] += layer[s];
    }
    if (preset.echo.active()) AddEcho(mix, preset.echo, sampleRate_);
    for (float& s : mix) s = static_cast<float>(s * preset.volume);
    // RenderNote passes exactly this sum as `seconds`, so its notes skip the fade.
    if (seconds < SynthPreset::EndOf(voices) + preset.echo.RingSeconds()) FadeCutEnd(mix, sampleRate_);
    return mix;
}

std::vector<float> Synthesizer::RenderHit(const SynthPreset& preset) const {
    return Mix(preset, preset.voices, 1.0, preset.Duration());
}

std::vector<float> Synthesizer::RenderNote(const SynthPreset& preset, double frequency,
                                           double holdSeconds) const {
    std::vector<SynthVoice> voices = preset.voices;
    for (SynthVoice& v : voices) {
        if (v.fixedLength) continue;
        // The hold counts from the note's start, so a late voice is held for less: hold 0.5, delay
        // 0.1 and release 0.2 give a duration of 0.6, ending at 0.7. The floor keeps a voice that
        // starts after the hold audible.
        double held = std::max(holdSeconds - v.delay, Envelope::kMinRamp * 2);
        v.duration = held + std::max(v.envelope.release, Envelope::kMinRamp);
    }
    double seconds = SynthPreset::EndOf(voices) + preset.echo.RingSeconds();
    return Mix(preset, voices, frequency / preset.RootFrequency(), seconds);
}

AudioClip Synthesizer::Render(const SynthPreset& preset) const {
    return AudioClip(preset.name, RenderSamples(preset), sampleRate_);
}

std::int64_t Synthesizer::FrameCount(const SynthPreset& preset) const {
    // Must round as Mix does when sizing its buffer, or the count would differ from RenderSamples.
    return std::llround(preset.Duration() * sampleRate_);
}

std::vector<float> Synthesizer::RenderSamples(const SynthPreset& preset) const {
    std::vector<float> samples = Mix(preset, preset.voices, 1.0, preset.Duration());
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (preset.peak > 0 && loudest > 0) {
        // The mix carries the volume already: scale it so its loudest sample lands on peak x volume.
        double gain = preset.peak * preset.volume / loudest;
        for (float& s : samples) s = static_cast<float>(s * gain);
    }
    return samples;
}

}  // namespace engine
