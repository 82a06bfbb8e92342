#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/MainMenuController.h"
#include "game/core/SectionSettings.h"
#include "scenes/SceneCatalog.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The main menu of a later launch, its curtain open.
struct MainMenu {
    std::unique_ptr<engine::World> world;

    MainMenu() {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        engine::PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
        world = std::make_unique<engine::World>();
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        engine::EngineServices::Install(*world);
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world->LoadSceneImmediately(SectionSettings::MainMenu);
        for (int i = 0; i < 90; ++i) world->Tick(1.0 / 60);
    }
};

// One frame of the menu with its background scrolling and both mode buttons animating.
void BM_MainMenuFrame(benchmark::State& state) {
    MainMenu menu;
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*menu.world);
    for (auto _ : state) {
        menu.world->Tick(1.0 / 60);
        renderer->RenderFrame(*menu.world);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// Building the menu scene again, as every way back to the menu does.
void BM_MainMenuLoad(benchmark::State& state) {
    MainMenu menu;
    for (auto _ : state) {
        menu.world->LoadSceneImmediately(SectionSettings::MainMenu);
        menu.world->Tick(1.0 / 60);
    }
}
BENCHMARK(BM_MainMenuLoad)->Unit(benchmark::kMillisecond);

}  // namespace
