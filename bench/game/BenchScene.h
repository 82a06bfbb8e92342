#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/MainMenuController.h"
#include "scenes/SceneCatalog.h"

// A scene of a later launch (the menu's first-launch path is passed) on the virtual clock at
// 60 frames a second, after its first frames have run, with the random numbers seeded. `beforeLoad` sets up what the scene
// finds when it opens (stored progress, an Online result handed over), once the game-wide
// objects exist.
struct BenchScene {
    static constexpr std::uint32_t kSeed = 20261226;
    std::unique_ptr<engine::World> world;

    BenchScene(const std::string& scene, int warmUpFrames, int width = 1080, int height = 1920,
               const std::function<void()>& beforeLoad = {}) {
        // The same drawings, words and bosses in every run, so that runs compare.
        engine::Random::Seed(kSeed);
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        engine::PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
        world = std::make_unique<engine::World>();
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        engine::EngineServices::Install(*world);
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        if (beforeLoad) beforeLoad();
        world->LoadSceneImmediately(scene);
        for (int i = 0; i < warmUpFrames; ++i) world->Tick(1.0 / 60);
    }
};
