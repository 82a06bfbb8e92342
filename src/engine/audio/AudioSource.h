#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time on an object: the engine's sound-effect player.
// Plays on the device given at creation, or else on AudioDevice::Current(); that device must
// outlive the source. The sound stops when the component is disabled or destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioDevice& device) : device_(&device) {}
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what the source is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // 0..1; a playing sound follows at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    // Used by the next Play.
    void SetLoop(bool loop) { loop_ = loop; }

    // From the start (a playing or paused sound restarts).
    void Play() { PlayFrom(0); }
    // From `seconds` into the clip; past the end of a clip that does not loop, nothing plays.
    void PlayFrom(double seconds);
    void Stop();
    void Pause();
    void UnPause();

    // Sounding now: false once stopped, ended or paused.
    bool IsPlaying() const;
    // Play position in seconds; held while paused, 0 when not playing.
    double Time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    void WriteState(nlohmann::json& out) const override;

protected:
    AudioSource(AudioDevice* device, AudioBus bus) : device_(device), bus_(bus) {}

private:
    AudioDevice* device() const { return device_ ? device_ : AudioDevice::Current(); }

    AudioDevice* device_ = nullptr;
    AudioBus bus_ = AudioBus::Effects;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    PlaybackId playback_ = 0;
};

}  // namespace engine
