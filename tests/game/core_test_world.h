#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"

// A fresh world on the virtual clock with its own stored preferences. Restart() ends the run
// and starts a new one on the same preferences, as when the game is launched again.
class GameWorldTest : public ::testing::Test {
protected:
    GameWorldTest() {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        world_ = std::make_unique<engine::World>();
    }
    ~GameWorldTest() override {
        world_.reset();
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world_->Tick(1.0 / 60);
    }
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

    void Restart() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
    }

    engine::World& world() { return *world_; }
    // The game's own sounds on the headless audio device, so that what plays can be asked.
    void EnableSound() {
        audio_.emplace(*world_, engine::AudioOutput::Headless, engine::Resources::DataRoot() / "Sound");
    }

private:
    std::optional<engine::AudioSystem> audio_;  // outlives the world, whose objects play on it
    std::unique_ptr<engine::World> world_;
};
