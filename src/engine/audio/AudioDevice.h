#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Effects share a pool of channels; music has a channel of its own, so it never competes with
// effects for one, and a new music replaces the one before it.
enum class AudioBus { Effects, Music };

enum class PlaybackState { Stopped, Playing, Paused };

// Identifies one play of a clip; 0 is never used, so it can mean "nothing".
using PlaybackId = std::uint64_t;

struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    double startSeconds = 0;  // play position to start from (wrapped into the clip when looping)
    AudioBus bus = AudioBus::Effects;
};

// Where sound comes out: the sound card through SDL2_mixer, or a headless stand-in that plays
// nothing but keeps exact time, so that "is it still playing" is testable frame by frame.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The device the engine's audio sources use when none is given to them; null if none is set.
    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);

    virtual std::string name() const = 0;

    // Starts a play; returns 0 when there is no clip or a start position past its end.
    virtual PlaybackId Play(const PlayRequest& request) = 0;
    virtual void Stop(PlaybackId id) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(PlaybackId id, float volume) = 0;
    virtual void Pause(PlaybackId id) = 0;
    virtual void Resume(PlaybackId id) = 0;
    // The whole device, as when the app goes to the background; plays paused one by one stay paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    virtual PlaybackState State(PlaybackId id) const = 0;
    bool IsPlaying(PlaybackId id) const { return State(id) == PlaybackState::Playing; }
    // Seconds into the clip (0 once stopped).
    virtual double PlaybackTime(PlaybackId id) const = 0;

    // Called once per frame with the real (unscaled) frame time. The headless device moves its
    // clock; the mixer device follows the sound card and only forgets finished plays.
    virtual void Advance(double seconds) = 0;
};

}  // namespace engine
