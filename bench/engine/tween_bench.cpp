/*
 * Measures the tween engine under steady load and under constant starting and finishing, and the
 * UI ray cast. The two steady benchmarks create their tweens or sequences and run one frame before
 * timing, so that setup stays out of the figures. Their item rates count tweens or sequences
 * advanced, not frames, which lets runs of different sizes be compared.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Endless yoyo tweens so that every frame of the measurement does full work.
void BM_TweenFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Tweened");
        // Lengths run from 1 to 1.6 s, e.g. 1.3 s for object 10, so the tweens do not all turn
        // round in the same frame.
        Tweens::DOMove(go->transform(), {100.f + i, 50, 0}, 1 + (i % 7) * 0.1f)->SetLoops(-1, LoopType::Yoyo);
    }
    world.Tick(kFrame);
    for (auto _ : state) world.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of a move, a joined scale and a callback, looping.
void BM_SequenceFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Sequenced");
        SequencePtr seq = Tweens::NewSequence();
        // The scale starts with the move and ends halfway through it; the callback follows at 0.5
        // s, so a loop lasts about 30 frames.
        seq->Append(Tweens::DOMoveX(go->transform(), 100, 0.5f))
            ->Join(Tweens::DOScale(go->transform(), 1.2f, 0.25f))
            ->AppendCallback([&calls] { ++calls; })
            ->SetLoops(-1, LoopType::Restart);
    }
    world.Tick(kFrame);
    for (auto _ : state) world.Tick(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SequenceFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and finishing short tweens: allocation and removal cost.
void BM_TweenChurn(benchmark::State& state) {
    World world;
    GameObject* go = GameObject::Create("Pulsing");
    for (auto _ : state) {
        // At 0.01 s a tween is shorter than the frame of about 0.0167 s, so a single tick spans
        // its whole length.
        for (int i = 0; i < 100; ++i) Tweens::DOScale(go->transform(), 1.1f, 0.01f);
        world.Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// One UI ray cast over a screen of buttons (a level list page).
void BM_UiRaycast(benchmark::State& state) {
    World world;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Item", &canvas->transform());
        go->transform().SetSizeDelta({100, 100});
        // Ten to a row: item 37 is at (200, -600). With 1000 items the rows reach y = 9000, so the
        // larger run mostly adds items far from the point.
        go->transform().SetAnchoredPosition({float(i % 10) * 100 - 500, float(i / 10) * 100 - 900});
        go->AddComponent<Graphic>();
    }
    // The world is not ticked, so the loop times the cast alone, at one fixed point.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastAll({540, 960}));
}
BENCHMARK(BM_UiRaycast)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
