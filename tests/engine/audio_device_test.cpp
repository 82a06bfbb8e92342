/*
 * Checks audio playback at three levels: the headless device, the source components that play
 * through a device, and the SDL mixer device with the factory that picks between them. The
 * headless device has a clock that moves only by Advance, so its tests can state playback times as
 * plain numbers. Component tests tick the world and that clock together through Frame. Mixer tests
 * run on SDL's dummy driver, where time can't be stepped, so they check states and lower bounds
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioDeviceFactory.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Points SDL at its dummy audio driver for one test, as on a machine without a sound card.
class DummyAudioDriver {
public:
    DummyAudioDriver() {
        // Copied before setenv runs, since the pointer from getenv may no longer be valid once the
        // variable changes.
        const char* before = std::getenv("SDL_AUDIODRIVER");
        if (before) before_ = before;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A variable that was unset is removed again and not left empty, so later tests see the
    // environment they would have had.
    ~DummyAudioDriver() {
        if (before_) {
            ::setenv("SDL_AUDIODRIVER", before_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string.
    std::optional<std::string> before_;
};

// At 1000 samples a second the arithmetic stays simple: ClipOf(1.0) holds 1000 samples, each 0.1.
// The product is truncated to whole samples.
std::shared_ptr<const AudioClip> ClipOf(double seconds, const char* name = "clip") {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1000);
}

class AudioHeadlessDevice : public ::testing::Test {
protected:
    HeadlessAudioDevice device;
    std::shared_ptr<const AudioClip> second = ClipOf(1.0);
};

// 0.6 + 0.5 = 1.1 s runs past the 1 s clip. A finished play then reports time 0 and leaves the
// playback list, while its id can still be asked about.
TEST_F(AudioHeadlessDevice, OneShotPlaysForExactlyItsLength) {
    PlaybackId id = device.Play({second});
    device.Advance(0.6);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_DOUBLE_EQ(device.PlaybackTime(id), 0.6);
    device.Advance(0.5);
    EXPECT_EQ(device.State(id), PlaybackState::Stopped);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(id), 0);
    EXPECT_TRUE(device.playbacks().empty());
}

// 1.1 s into a 1 s loop is 0.1 s, and 2 s more are two whole laps, which land on the same spot.
// The comparison is loose because wrapping leaves rounding errors.
TEST_F(AudioHeadlessDevice, LoopKeepsPlayingAndItsTimeWraps) {
    PlaybackId id = device.Play({.clip = second, .loop = true});
    device.Advance(0.6);
    device.Advance(0.5);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_NEAR(device.PlaybackTime(id), 0.1, 1e-12);
    device.Advance(2.0);
    EXPECT_NEAR(device.PlaybackTime(id), 0.1, 1e-12);
}

TEST_F(AudioHeadlessDevice, PlayFromStartsPartWay) {
    // From 0.5, advancing 0.4 reaches 0.9 and the clip still plays; another 0.2 passes its end at
    // 1.0.
    PlaybackId id = device.Play({.clip = second, .startSeconds = 0.5});
    EXPECT_DOUBLE_EQ(device.PlaybackTime(id), 0.5);
    device.Advance(0.4);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Advance(0.2);
    EXPECT_FALSE(device.IsPlaying(id));
    // Id 0 stands for no playback.
    EXPECT_EQ(device.Play({.clip = second, .startSeconds = 1.5}), 0u);  // past the end
    // A loop accepts a start past its end and wraps it: 1.25 s into a 1 s clip is 0.25.
    PlaybackId looped = device.Play({.clip = second, .loop = true, .startSeconds = 1.25});
    EXPECT_DOUBLE_EQ(device.PlaybackTime(looped), 0.25);
}

TEST_F(AudioHeadlessDevice, PausedPlaysHoldTheirTimeAndPauseAllHoldsEverything) {
    // Both run 0.2 s, then only b gains the next 0.3 s and reaches 0.5.
    PlaybackId a = device.Play({second});
    PlaybackId b = device.Play({second});
    device.Advance(0.2);
    device.Pause(a);
    device.Advance(0.3);
    EXPECT_EQ(device.State(a), PlaybackState::Paused);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(a), 0.2);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(b), 0.5);

    // The device-wide pause is kept apart from a play's own pause: b reports Paused during it and
    // goes on afterwards, while a needs its own Resume.
    device.PauseAll();
    device.Advance(5.0);
    EXPECT_EQ(device.State(b), PlaybackState::Paused);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(b), 0.5);
    device.ResumeAll();
    EXPECT_EQ(device.State(a), PlaybackState::Paused);  // paused on its own, stays paused
    EXPECT_EQ(device.State(b), PlaybackState::Playing);
    device.Resume(a);
    device.Advance(0.1);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(a), 0.3);
}

TEST_F(AudioHeadlessDevice, NewMusicReplacesTheOldButEffectsStack) {
    // The music bus holds one play at a time, so starting the level music ends the menu music even
    // though it loops. Effects are added beside each other.
    PlaybackId menu = device.Play({.clip = second, .loop = true, .bus = AudioBus::Music});
    PlaybackId click1 = device.Play({second});
    PlaybackId click2 = device.Play({second});
    PlaybackId level = device.Play({.clip = second, .loop = true, .bus = AudioBus::Music});
    EXPECT_FALSE(device.IsPlaying(menu));
    EXPECT_TRUE(device.IsPlaying(level));
    EXPECT_TRUE(device.IsPlaying(click1));
    EXPECT_TRUE(device.IsPlaying(click2));
    device.SetVolume(click1, 1.7f);
    // Volume is capped at 1. Index 0 is click1 here, because the replaced menu music has left the
    // list.
    EXPECT_EQ(device.playbacks()[0].volume, 1.0f);
    device.StopAll();
    EXPECT_TRUE(device.playbacks().empty());
}

class AudioSourceComponent : public ::testing::Test {
protected:
    // The current device is shared by the whole process, so TearDown clears it before the
    // fixture's device is destroyed; otherwise a later test could reach a dead object.
    void SetUp() override { AudioDevice::SetCurrent(&device); }
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }
    // The world ticks before the device moves, so a sound started during the tick already gains
    // this frame's time.
    void Frame(double seconds) {
        world.Tick(seconds);
        device.Advance(seconds);
    }
    // Declared before the world and so destroyed after it: objects still in the world can reach
    // the device while they go.
    HeadlessAudioDevice device;
    World world;
};

TEST_F(AudioSourceComponent, PlaysOnTheCurrentDeviceFollowingItsClock) {
    auto* source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    source->SetClip(ClipOf(1.0, "SFX_COIN"));
    source->SetVolume(0.5f);
    source->Play();
    Frame(0.6);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.6);
    EXPECT_EQ(device.playbacks().at(0).volume, 0.5f);
    // A change of volume reaches a play that is already running, not just the next one.
    source->SetVolume(0.25f);
    EXPECT_EQ(device.playbacks().at(0).volume, 0.25f);
    Frame(0.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0);

    source->PlayFrom(0.5);
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    // A paused source counts as not playing but keeps its position, so a whole second passes
    // without moving it from 0.5.
    source->Pause();
    Frame(1.0);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    nlohmann::json state;
    source->WriteState(state);
    EXPECT_EQ(state["clip"], "SFX_COIN");
    EXPECT_EQ(state["isPlaying"], true);
}

TEST_F(AudioSourceComponent, LoopingSourceRestartsOnPlayAndStopsWhenItsObjectGoes) {
    // Its clock is apart from the fixture's device, so it is advanced directly and not through
    // Frame.
    HeadlessAudioDevice other;
    GameObject* object = GameObject::Create("Player");
    auto* source = object->AddComponent<AudioSource>(other);  // a device of its own
    source->SetClip(ClipOf(1.0));
    source->SetLoop(true);
    source->Play();
    other.Advance(1.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    // Playing again starts the source's one play over instead of stacking a second: time goes from
    // 0.5 to 0 and the list stays at one entry.
    source->Play();
    EXPECT_DOUBLE_EQ(source->Time(), 0);
    EXPECT_EQ(other.playbacks().size(), 1u);
    EXPECT_TRUE(device.playbacks().empty());

    object->SetActive(false);
    EXPECT_TRUE(other.playbacks().empty());
    object->SetActive(true);
    source->Play();
    // The silence is checked after a tick, so the test doesn't require Destroy itself to stop the
    // sound.
    Destroy(object);
    world.Tick(0.016);
    EXPECT_TRUE(other.playbacks().empty());
}

TEST_F(AudioSourceComponent, MusicSourcePlaysOnTheMusicChannel) {
    auto* music = GameObject::Create("Music")->AddComponent<MusicSource>();
    auto* effect = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    music->SetClip(ClipOf(2.0, "menu"));
    effect->SetClip(ClipOf(1.0, "click"));
    music->Play();
    effect->Play();
    // Fatal, because the next lines index the list, which is in the order the sounds were started.
    ASSERT_EQ(device.playbacks().size(), 2u);
    EXPECT_EQ(device.playbacks()[0].bus, AudioBus::Music);
    EXPECT_EQ(device.playbacks()[1].bus, AudioBus::Effects);
    music->SetClip(ClipOf(2.0, "ingame"));  // a new clip stops the old one
    EXPECT_FALSE(music->IsPlaying());
}

TEST(AudioDeviceFactory, HeadlessOutputAndTheDummyDriverGiveTheSimulatedClock) {
    EXPECT_EQ(AudioDeviceFactory::Create(AudioOutput::Headless)->name(), "headless");
    // Speakers are asked for, but with the dummy driver the factory falls back to the headless
    // device, whose clock the game can step itself.
    DummyAudioDriver noSoundCard;
    EXPECT_EQ(AudioDeviceFactory::Create(AudioOutput::Speakers)->name(), "headless");
}

TEST(AudioMixerDevice, PlaysStopsAndPausesOnTheDummyDriver) {
    DummyAudioDriver noSoundCard;
    std::string error;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(&error);
    // Opening can fail where SDL has no audio support; that skips the test with the reason instead
    // of failing it.
    if (!device) GTEST_SKIP() << "no SDL audio here: " << error;
    auto clip = std::make_shared<const AudioClip>("tone", std::vector<float>(44100 * 5, 0.2f));
    PlaybackId music = device->Play({.clip = clip, .loop = true, .bus = AudioBus::Music});
    PlaybackId effect = device->Play({.clip = clip, .startSeconds = 2.0});
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(effect));
    // Real time may pass between Play and this line, so only a lower bound holds.
    EXPECT_GE(device->PlaybackTime(effect), 2.0);
    device->Pause(effect);
    EXPECT_EQ(device->State(effect), PlaybackState::Paused);
    device->Resume(effect);
    device->PauseAll();
    EXPECT_EQ(device->State(music), PlaybackState::Paused);
    device->ResumeAll();
    EXPECT_TRUE(device->IsPlaying(music));
    device->Stop(effect);
    EXPECT_EQ(device->State(effect), PlaybackState::Stopped);

    // Every effect channel busy: the device grows instead of dropping the sound.
    std::vector<PlaybackId> many;
    // Four more plays than the initial channels can't fit without growth. The looping music must
    // survive it too.
    for (int i = 0; i < MixerAudioDevice::kInitialChannels + 4; ++i) many.push_back(device->Play({clip}));
    for (PlaybackId id : many) EXPECT_TRUE(device->IsPlaying(id));
    EXPECT_GT(device->channelCount(), MixerAudioDevice::kInitialChannels);
    EXPECT_TRUE(device->IsPlaying(music));
    device->StopAll();
    EXPECT_FALSE(device->IsPlaying(music));
}

}  // namespace
