#pragma once
#include "engine/audio/AudioSource.h"

namespace engine {

// The music player: an audio source on the device's music channel, which effects never take.
// Starting music on one music source ends the music of any other.
class MusicSource : public AudioSource {
public:
    MusicSource() : AudioSource(nullptr, AudioBus::Music) {}
    explicit MusicSource(AudioDevice& device) : AudioSource(&device, AudioBus::Music) {}
};

}  // namespace engine
