#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "game/drawing/LineCreator.h"
#include "game/online/TimeUp.h"
#include "scenes/SceneCatalog.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The Online screen ten seconds into a game: the three bosses are drawing.
struct OnlineScreen {
    std::unique_ptr<engine::World> world;

    OnlineScreen() {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        engine::PlayerPrefs::SetInt("FirstOpent", 1);
        world = std::make_unique<engine::World>();
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        engine::EngineServices::Install(*world);
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world->LoadSceneImmediately(SectionSettings::GamePlay);
        for (int i = 0; i < 600; ++i) world->Tick(1.0 / 60);
    }
};

// One frame of the game (update and software render) while the bosses draw and the player
// draws a stroke across the board.
void BM_OnlineFrame(benchmark::State& state) {
    OnlineScreen online;
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*online.world);
    using Pointer = engine::Input::PointerEvent;
    float x = 200;
    engine::Input::QueuePointer(Pointer::Down, {x, 500});
    for (auto _ : state) {
        TimeUp::instance()->timeRemaining = 60;  // the game never ends
        x += 3;
        if (x > 880) {
            // A new stroke on a clean board, so that the frame's cost does not grow with the run.
            engine::Input::QueuePointer(Pointer::Up, {880, 500});
            LineCreator::instance()->DestroyChild();
            x = 200;
            engine::Input::QueuePointer(Pointer::Down, {x, 500});
        }
        engine::Input::QueuePointer(Pointer::Move, {x, 500 + static_cast<float>(static_cast<int>(x) % 60)});
        online.world->Tick(1.0 / 60);
        renderer->RenderFrame(*online.world);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_OnlineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
