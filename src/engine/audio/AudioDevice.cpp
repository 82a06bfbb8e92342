/*
 * Keeps one process-wide pointer to the current device, which it never deletes.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
AudioDevice* g_current = nullptr;
}  // namespace

AudioDevice* AudioDevice::Current() { return g_current; }

void AudioDevice::SetCurrent(AudioDevice* device) { g_current = device; }

}  // namespace engine
