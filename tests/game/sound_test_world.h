/*
 * Gives sound and transition tests a world that moves only when told to, with headless audio and
 * clips of known length. The constructor puts in an empty preference store, then builds the world
 * and the audio system on it. Tests add a controller with MakeController, advance time with Frame
 * or Seconds and count playing effects with Playing or PlayingAny.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "game/sound/SoundController.h"

// A world on the virtual clock with the headless audio device and a small sound folder of
// plain clips of exact lengths, so that "still playing" is known to the frame.
class SoundWorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Clip lengths of the test folder, in seconds.
    static inline const std::vector<std::pair<std::string, double>> kClips{
        {"bg_main_menu", 4.0},  {"bg_ingame", 3.0},       {"bg_loading", 2.0},   {"bg_anim", 2.5},
        {"bg_online", 3.5},     {"SFX_BUTTON", 0.2},      {"SFX_COIN", 0.5},     {"SFX_TIMEUP", 2.0},
        {"SFX_WIN", 1.5},       {"UI_SCREENSWITCH", 0.5}, {"Pen_Marker", 0.8},   {"Pen_ballpoint", 0.8},
        {"star_1", 1.0},        {"song_1", 1.0},          {"z_1", 1.0},          {"love_1", 1.0},
        {"b_1_long", 1.2},      {"b_1_short", 0.6},       {"circle1_1", 0.7},    {"circle1_2", 0.9},
        {"chapter_paris", 4.0}, {"chapter_rome", 6.0},
    };

    static std::filesystem::path Folder() {
        // The static local writes the folder on first use and once per process. The process id in
        // the name keeps test programs running at the same time apart.
        static const std::filesystem::path folder = [] {
            auto dir = std::filesystem::temp_directory_path() / ("doodle-sound-test-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir);
            for (const auto& [name, length] : kClips) {
                std::ofstream(dir / (name + ".json"))
                    << R"({"name": ")" << name << R"(", "length": )" << length << R"(, "duration": 0.05})";
            }
            return dir;
        }();
        return folder;
    }

    SoundWorldTest() {
        // The store is replaced before anything can read it, so a controller starts without stored
        // switches.
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        world_ = std::make_unique<engine::World>();
        audio_.emplace(*world_, engine::AudioOutput::Headless, Folder());
    }
    ~SoundWorldTest() override {
        // The world goes first, so its controller and sources are torn down while the audio system
        // still exists. Left to the members, the order would be the reverse.
        world_.reset();
        audio_.reset();
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    }

    SoundController* MakeController(const std::string& name = "SoundController") {
        // The object belongs to the world, not to the caller; the returned pointer holds only
        // while the object lives.
        auto* object = engine::GameObject::Create(name);
        return object->AddComponent<SoundController>();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world_->Tick(kFrame);
    }
    // Rounds to the nearest frame: 2.9 s becomes 174 frames even if the product falls just below
    // 174.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

    engine::World& world() { return *world_; }
    const engine::AudioLibrary& library() const { return audio_->library(); }

    // Sources of the effect pool that are playing the clip now.
    static int Playing(const SoundController& sound, const SoundController::Clip& clip) {
        int count = 0;
        for (const auto* source : sound.audioSources) count += source->clip() == clip && source->IsPlaying();
        return count;
    }
    static int PlayingAny(const SoundController& sound) {
        int count = 0;
        for (const auto* source : sound.audioSources) count += source->IsPlaying();
        return count;
    }

private:
    std::unique_ptr<engine::World> world_;
    std::optional<engine::AudioSystem> audio_;
};
