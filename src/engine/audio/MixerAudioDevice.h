#pragma once
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The sound card through SDL2_mixer. Each clip is converted to the card's format once and kept;
// channel 0 is reserved for music, effects take the first free channel of the others, and the
// channel count doubles whenever every effect channel is busy.
class MixerAudioDevice : public AudioDevice {
public:
    static constexpr int kMusicChannel = 0;
    static constexpr int kInitialChannels = 32;

    // Opens the default audio output; null, with the reason in *error, when none opens.
    static std::unique_ptr<MixerAudioDevice> Open(std::string* error);
    ~MixerAudioDevice() override;

    std::string name() const override;

    PlaybackId Play(const PlayRequest& request) override;
    void Stop(PlaybackId id) override;
    void StopAll() override;
    void SetVolume(PlaybackId id, float volume) override;
    void Pause(PlaybackId id) override;
    void Resume(PlaybackId id) override;
    void PauseAll() override;
    void ResumeAll() override;
    PlaybackState State(PlaybackId id) const override;
    double PlaybackTime(PlaybackId id) const override;
    void Advance(double seconds) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }

private:
    // A clip in the card's sample format.
    struct ConvertedClip {
        std::shared_ptr<const AudioClip> clip;
        std::vector<Uint8> bytes;
    };
    // What one mixer channel is playing. SDL_mixer reads `chunk` (and `rotated`) while it plays,
    // so a channel record never moves in memory.
    struct Channel {
        PlaybackId id = 0;
        Mix_Chunk chunk{};
        std::vector<Uint8> rotated;  // a looped clip started part-way: the clip rotated to that point
        double lengthSeconds = 0;
        double startSeconds = 0;
        bool loop = false;
        bool paused = false;
        Uint64 startedAt = 0;
        Uint64 frozenAt = 0;  // while paused (alone or with the whole device): when the pause began
        Uint64 pausedTicks = 0;
        bool frozen = false;
    };

    MixerAudioDevice(int frequency, Uint16 format, int channels);
    const ConvertedClip& Convert(const std::shared_ptr<const AudioClip>& clip);
    int FreeEffectChannel();
    int ChannelOf(PlaybackId id) const;
    void Freeze(Channel& channel, bool frozen);
    void Forget(Channel& channel);

    int frequency_;
    Uint16 format_;
    int outputChannels_;
    int bytesPerFrame_;
    Uint64 ticksPerSecond_;
    std::map<const AudioClip*, ConvertedClip> converted_;
    std::vector<std::unique_ptr<Channel>> channels_;
    PlaybackId nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
