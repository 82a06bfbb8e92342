#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineServices.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelManager.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "scenes/SceneCatalog.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The chapter screen of a first launch, its curtain open.
struct ChapterScreen {
    std::unique_ptr<engine::World> world;

    ChapterScreen() {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        world = std::make_unique<engine::World>();
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        engine::EngineServices::Install(*world);
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world->LoadSceneImmediately(SectionSettings::GamePlayLevelMode);
        for (int i = 0; i < 90; ++i) world->Tick(1.0 / 60);
    }
    GameChapterController& screen() const { return *GameChapterController::instance(); }
};

// One frame while the success effect flies, the object fades in and the picture changes.
void BM_SuccessSequenceFrame(benchmark::State& state) {
    ChapterScreen chapter;
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*chapter.world);
    chapter.screen().SetDoneCheck();
    for (auto _ : state) {
        chapter.screen().time = 0;  // the sequence never reaches the win
        chapter.world->Tick(1.0 / 60);
        renderer->RenderFrame(*chapter.world);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_SuccessSequenceFrame)->Unit(benchmark::kMillisecond);

// Removing one picture and building the next, up to the end of that frame.
void BM_LevelChange(benchmark::State& state) {
    ChapterScreen chapter;
    auto& levels = LevelMode::LevelManager::instance()->levels;
    size_t next = 1;
    for (auto _ : state) {
        chapter.screen().NextToSpecialLevel(levels[next]);
        chapter.world->Tick(1.0 / 60);
        next = (next + 1) % levels.size();
    }
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMillisecond);

// The same, with the first frame of the new picture drawn (its pictures drawn the first time).
void BM_LevelChangeAndFirstFrame(benchmark::State& state) {
    ChapterScreen chapter;
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    auto& levels = LevelMode::LevelManager::instance()->levels;
    size_t next = 1;
    for (auto _ : state) {
        chapter.screen().NextToSpecialLevel(levels[next]);
        chapter.world->Tick(1.0 / 60);
        renderer->RenderFrame(*chapter.world);
        next = (next + 1) % levels.size();
    }
}
BENCHMARK(BM_LevelChangeAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
