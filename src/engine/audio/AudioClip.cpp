/*
 * Stores sound as 16-bit samples, either converted at construction or rendered from a recipe on
 * first use. The sample readers all go through pcm16(), which triggers the rendering, while length
 * and frame count never do.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace engine {

// Held through a shared pointer, so copies of a clip share one buffer and one rendering.
struct AudioClip::Samples {
    Recipe recipe;
    std::size_t count = 0;
    std::once_flag once;
    std::atomic<bool> done{false};
    std::vector<std::int16_t> pcm;

    void Fill(const std::vector<float>& values) {
        // Resizing fills with zeros, so a short recipe ends in silence and a long one is cut: with
        // a count of 4, six values keep their first four.
        pcm.resize(count);
        const std::size_t n = std::min(count, values.size());
        std::transform(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), pcm.begin(), [](float s) {
            // Clamping first keeps loud samples from overflowing: 1.5 becomes 32767 and -1 becomes
            // -32767.
            return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
    }
    const std::vector<std::int16_t>& Get() {
        // Threads arriving during a rendering wait for it to finish. If the recipe throws, the
        // flag stays unset and the recipe is kept, so the next call tries again.
        std::call_once(once, [this] {
            if (recipe) Fill(recipe());
            recipe = nullptr;  // what it captured (a score, a preset) is not needed again
            // Set last, so rendered() turns true only once the samples are complete.
            done = true;
        });
        return pcm;
    }
};

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int sampleRate, int channels)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::make_shared<Samples>()) {
    // Must come before the division below, which a channel count of 0 would break.
    Check();
    frames_ = static_cast<std::int64_t>(samples.size()) / channels_;
    samples_->count = samples.size();
    samples_->Fill(samples);
    std::call_once(samples_->once, [this] { samples_->done = true; });
}

AudioClip AudioClip::Deferred(std::string name, std::int64_t frames, Recipe recipe, int sampleRate, int channels) {
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    clip.Check();
    clip.frames_ = std::max<std::int64_t>(frames, 0);
    clip.samples_ = std::make_shared<Samples>();
    // Counts samples, not frames: 100 stereo frames need 200.
    clip.samples_->count = static_cast<std::size_t>(clip.frames_ * channels);
    clip.samples_->recipe = std::move(recipe);
    return clip;
}

void AudioClip::Check() const {
    if (sampleRate_ <= 0 || channels_ <= 0) throw std::invalid_argument("audio clip needs a positive rate and channel count");
}

double AudioClip::lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

const std::vector<std::int16_t>& AudioClip::pcm16() const {
    // A default-made clip has no sample store; this empty list gives its callers a reference that
    // stays valid.
    static const std::vector<std::int16_t> none;
    return samples_ ? samples_->Get() : none;
}

bool AudioClip::rendered() const { return !samples_ || samples_->done; }

std::vector<float> AudioClip::samples() const {
    const std::vector<std::int16_t>& pcm = pcm16();
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](std::int16_t s) { return s * kSampleStep; });
    return out;
}

float AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t s : pcm16()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak * kSampleStep;
}

float AudioClip::Rms() const {
    const std::vector<std::int16_t>& pcm = pcm16();
    if (pcm.empty()) return 0;
    double sum = 0;
    // Summed as double, so long clips keep their precision; samples 3 and -4 give the root of
    // 12.5, about 3.54 steps.
    for (std::int16_t s : pcm) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / pcm.size()) * kSampleStep);
}

}  // namespace engine
