#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved 16-bit samples. Its length is known from the start;
// a clip made from a recipe (a synth preset, a music score) renders its samples the first
// time they are needed, or earlier when a worker asks for them, exactly once either way.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // The value of one step of a 16-bit sample, in the [-1, 1] range.
    static constexpr float kSampleStep = 1.0f / 32767.0f;
    using Recipe = std::function<std::vector<float>()>;

    AudioClip() = default;
    // A clip of these samples (in [-1, 1]; louder ones are clamped).
    AudioClip(std::string name, const std::vector<float>& samples, int sampleRate = kDefaultSampleRate,
              int channels = 1);
    // A clip of `frames` frames whose samples come from recipe() when first needed; a recipe
    // giving another length is cut or padded with silence to it.
    static AudioClip Deferred(std::string name, std::int64_t frames, Recipe recipe,
                              int sampleRate = kDefaultSampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frameCount() const { return frames_; }
    double lengthSeconds() const;

    // The samples, rendered now if they are not yet (safe from any thread).
    const std::vector<std::int16_t>& pcm16() const;
    bool rendered() const;
    // The samples as floats in [-1, 1].
    std::vector<float> samples() const;
    // The same samples as 16-bit integers.
    std::vector<std::int16_t> ToInt16() const { return pcm16(); }
    // Largest absolute sample value and root mean square over all samples.
    float Peak() const;
    float Rms() const;

private:
    struct Samples;
    void Check() const;

    std::string name_;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = 1;
    std::int64_t frames_ = 0;
    std::shared_ptr<Samples> samples_;
};

}  // namespace engine
