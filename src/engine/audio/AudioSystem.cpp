#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"

namespace engine {

namespace {
AudioSystem* current = nullptr;
}  // namespace

AudioSystem* AudioSystem::Current() { return current; }

AudioSystem::AudioSystem(World& world, AudioOutput output, const std::filesystem::path& soundFolder)
    : device_(AudioDeviceFactory::Create(output)) {
    AudioDevice::SetCurrent(device_.get());
    current = this;
    report_ = library_.LoadFolder(soundFolder);
    // Headless plays keep time from the clips' lengths and never need their samples; on the
    // speakers a clip not yet rendered when first played renders then.
    if (output == AudioOutput::Speakers) library_.RenderAhead(1);
    // The world keeps its hooks for its whole life; the device may go first.
    std::weak_ptr<AudioDevice> device = device_;
    auto lastTime = std::make_shared<double>(world.unscaledTime());
    world.AddFrameHook(FramePhase::BeforeUpdate, [&world, device, lastTime] {
        double now = world.unscaledTime();
        if (auto d = device.lock()) d->Advance(now - *lastTime);
        *lastTime = now;
    });
}

AudioSystem::~AudioSystem() {
    if (AudioDevice::Current() == device_.get()) AudioDevice::SetCurrent(nullptr);
    if (current == this) current = nullptr;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused) {
        device_->PauseAll();
    } else {
        device_->ResumeAll();
    }
}

}  // namespace engine
