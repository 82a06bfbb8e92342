#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() + 1.f);
    }
};

class Waiter : public Component {
public:
    Routine Loop() {
        for (;;) {
            co_await WaitSeconds{0.05};
            ++ticks;
        }
    }
    int ticks = 0;
};

// One frame of a scene of 2,000 objects, each with an updating component, in a shallow tree.
void BM_FrameWith2000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = GameObject::Create("Group");
        for (int j = 0; j < 19; ++j) GameObject::Create("Item", &parent->transform())->AddComponent<Spinner>();
        parent->AddComponent<Spinner>();
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_FrameWith2000Objects)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 routines waiting on game time (a few resume every frame).
void BM_FrameWith10000Routines(benchmark::State& state) {
    World world;
    for (int i = 0; i < 100; ++i) {
        auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
        for (int j = 0; j < 100; ++j) waiter->StartRoutine(waiter->Loop());
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["routines"] = static_cast<double>(world.routines().Count());
}
BENCHMARK(BM_FrameWith10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
