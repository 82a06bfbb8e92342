#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {
    if (sampleRate_ <= 0 || channels_ <= 0)
        throw std::invalid_argument("audio clip needs a positive rate and channel count");
}

std::int64_t AudioClip::frameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }

double AudioClip::lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        float clamped = std::clamp(s, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return out;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / samples_.size()));
}

}  // namespace engine
