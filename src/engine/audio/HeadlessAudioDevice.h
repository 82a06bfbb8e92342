#pragma once
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing, but keeps every play's position on a simulated clock moved by Advance(),
// so that play time, looping and the end of a clip are exact in headless runs and tests.
class HeadlessAudioDevice : public AudioDevice {
public:
    // One play that has not ended, as the device sees it.
    struct Playback {
        PlaybackId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
        double position = 0;  // seconds into the clip
        bool paused = false;
    };

    std::string name() const override { return "headless"; }

    PlaybackId Play(const PlayRequest& request) override;
    void Stop(PlaybackId id) override;
    void StopAll() override { playbacks_.clear(); }
    void SetVolume(PlaybackId id, float volume) override;
    void Pause(PlaybackId id) override;
    void Resume(PlaybackId id) override;
    void PauseAll() override { allPaused_ = true; }
    void ResumeAll() override { allPaused_ = false; }
    PlaybackState State(PlaybackId id) const override;
    double PlaybackTime(PlaybackId id) const override;
    void Advance(double seconds) override;

    // Plays that have not ended (paused ones included), oldest first.
    const std::vector<Playback>& playbacks() const { return playbacks_; }

private:
    Playback* Find(PlaybackId id);
    const Playback* Find(PlaybackId id) const;

    std::vector<Playback> playbacks_;
    PlaybackId nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
