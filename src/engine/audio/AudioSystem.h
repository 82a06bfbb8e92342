#pragma once
#include <filesystem>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioDeviceFactory.h"
#include "engine/audio/AudioLibrary.h"

namespace engine {

class World;

// The audio of a running game, set up once at start-up: opens the device (the sound card, or
// the headless clock), makes it the device audio sources play on, reads the sound folder (on
// the speakers, a worker then renders its clips ahead of use),
// and moves the device's clock with the world's real (unscaled) time every frame, so that a
// clip ends on the same frame as a routine waiting its length.
class AudioSystem {
public:
    AudioSystem(World& world, AudioOutput output, const std::filesystem::path& soundFolder);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system of the running game; none before start-up and after it ends.
    static AudioSystem* Current();

    AudioDevice& device() const { return *device_; }
    const AudioLibrary& library() const { return library_; }
    const AudioLibrary::LoadReport& loadReport() const { return report_; }

    // The app going to the background (every sound holds) and coming back.
    void SetPaused(bool paused);

private:
    std::shared_ptr<AudioDevice> device_;
    AudioLibrary library_;
    AudioLibrary::LoadReport report_;
};

}  // namespace engine
