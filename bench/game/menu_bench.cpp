#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "FrameTiming.h"
#include "game/core/MainMenuController.h"
#include "game/core/SectionSettings.h"

namespace {

// One frame of the menu with its background scrolling and both mode buttons animating.
void BM_MainMenuFrame(benchmark::State& state) {
    BenchScene menu(SectionSettings::MainMenu, 90);  // its curtain open
    bench::MeasureFrames(*menu.world, state);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// One frame of the menu with the pen panel open: the chosen pen's drawer and fifteen cells
// drawing their samples in their own inks and sparks, over the menu's own sketchbook.
void BM_PenPanelFrame(benchmark::State& state) {
    BenchScene menu(SectionSettings::MainMenu, 90);
    MainMenuController::instance()->ChangePen();
    for (int i = 0; i < 120; ++i) menu.world->Tick(1.0 / 60);  // every drawer is under way
    bench::MeasureFrames(*menu.world, state);
}
BENCHMARK(BM_PenPanelFrame)->Iterations(bench::kSteadyFrames)->Unit(benchmark::kMillisecond);

// Building the menu scene again, as every way back to the menu does.
void BM_MainMenuLoad(benchmark::State& state) {
    BenchScene menu(SectionSettings::MainMenu, 90);  // its curtain open
    for (auto _ : state) {
        menu.world->LoadSceneImmediately(SectionSettings::MainMenu);
        menu.world->Tick(1.0 / 60);
    }
}
BENCHMARK(BM_MainMenuLoad)->Unit(benchmark::kMillisecond);

}  // namespace
