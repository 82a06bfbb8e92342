#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

enum class AudioOutput {
    Headless,  // no sound: simulated clock (headless runs, tests)
    Speakers,  // the sound card, falling back to headless when no audio device opens
};

// Chooses the audio device at start-up.
class AudioDeviceFactory {
public:
    static std::unique_ptr<AudioDevice> Create(AudioOutput output);
};

}  // namespace engine
