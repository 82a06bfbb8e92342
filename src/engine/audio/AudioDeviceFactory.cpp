/*
 * Picks the device that game audio runs on. A headless request is met directly; otherwise the SDL
 * mixer is tried, and a failure to open or a dummy driver leads to a logged warning and the
 * headless device.
 */
#include "engine/audio/AudioDeviceFactory.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDeviceFactory::Create(AudioOutput output) {
    if (output == AudioOutput::Headless) return std::make_unique<HeadlessAudioDevice>();
    std::string error;
    std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::Open(&error);
    if (mixer) {
        // The dummy driver swallows sound at its own pace: the simulated clock is more useful.
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!driver || std::strcmp(driver, "dummy") != 0) {
            Log::Info("audio: {}", mixer->name());
            return mixer;
        }
        error = "only the dummy audio driver is available";
        // Closes the mixer before the headless device takes its place.
        mixer.reset();
    }
    Log::Warning("audio: no sound output ({}); continuing without sound", error);
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace engine
