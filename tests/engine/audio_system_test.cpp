#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class AudioSystemInWorld : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("audio_system_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "SFX_ONE_SECOND.json") << R"({"waveform": "sine", "duration": 1.0})";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    World world;
};

TEST_F(AudioSystemInWorld, ClipsEndOnTheFrameTheWorldsRealTimeReachesTheirLength) {
    AudioSystem audio(world, AudioOutput::Headless, folder);
    EXPECT_EQ(&audio.device(), AudioDevice::Current());
    EXPECT_EQ(audio.loadReport().presets, 1);
    auto* source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    source->SetClip(audio.library().Get("SFX_ONE_SECOND"));
    source->Play();
    world.SetTimeScale(0.25f);  // slow motion does not slow the sound
    for (int frame = 1; frame < 64; ++frame) world.Tick(1.0 / 64);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 63.0 / 64);
    world.Tick(1.0 / 64);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSystemInWorld, PausedAppHoldsEverySoundAndTheDeviceMayGoBeforeTheWorld) {
    auto audio = std::make_unique<AudioSystem>(world, AudioOutput::Headless, folder);
    auto* source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    source->SetClip(audio->library().Get("SFX_ONE_SECOND"));
    source->Play();
    world.Tick(0.25);
    audio->SetPaused(true);
    world.Tick(5.0);
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    audio->SetPaused(false);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    audio.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    world.Tick(0.25);  // the frame hook outlives the device harmlessly
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
