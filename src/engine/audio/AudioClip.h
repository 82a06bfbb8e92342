#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved float samples in [-1, 1], rendered once at start-up.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate,
              int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frameCount() const;
    double lengthSeconds() const;

    // The same samples as 16-bit integers, rounded and clamped.
    std::vector<std::int16_t> ToInt16() const;
    // Largest absolute sample value and root mean square over all samples.
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = 1;
};

}  // namespace engine
