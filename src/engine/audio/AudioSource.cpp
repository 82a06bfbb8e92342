/*
 * Keeps one playback id and forwards volume, pause and position calls for it to the device.
 * PlayFrom ends the old playback before asking for a new one. An id of 0 means there is nothing to
 * control, so those calls go out only with a nonzero id and a device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = device(); d && playback_) d->SetVolume(playback_, volume_);
}

void AudioSource::PlayFrom(double seconds) {
    Stop();
    AudioDevice* d = device();
    if (!d || !clip_) return;
    // A device that starts nothing returns 0, which leaves the source idle.
    playback_ = d->Play(PlayRequest{clip_, volume_, loop_, seconds, bus_});
}

void AudioSource::Stop() {
    if (!playback_) return;
    if (AudioDevice* d = device()) d->Stop(playback_);
    // The id is cleared even when no device is left to tell.
    playback_ = 0;
}

void AudioSource::Pause() {
    if (AudioDevice* d = device(); d && playback_) d->Pause(playback_);
}

void AudioSource::UnPause() {
    if (AudioDevice* d = device(); d && playback_) d->Resume(playback_);
}

bool AudioSource::IsPlaying() const {
    AudioDevice* d = device();
    return d && playback_ && d->IsPlaying(playback_);
}

double AudioSource::Time() const {
    AudioDevice* d = device();
    return d && playback_ ? d->PlaybackTime(playback_) : 0.0;
}

void AudioSource::WriteState(nlohmann::json& out) const {
    out["clip"] = clip_ ? clip_->name() : "";
    out["volume"] = volume_;
    out["loop"] = loop_;
    out["isPlaying"] = IsPlaying();
    out["time"] = Time();
}

}  // namespace engine
