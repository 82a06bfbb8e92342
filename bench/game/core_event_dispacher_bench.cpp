/*
 * Times a string-keyed event dispatcher: raising an event, then adding and removing one listener.
 * Both benchmarks register callbacks on local Counter objects before the timed loop and remove
 * them after it, because the dispatcher is reached through static calls while the counters die
 * with the function. Removal passes a newly built Callback with the same object and method.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/EventDispacher.h"

namespace {

struct Counter {
    std::int64_t sum = 0;
    void On(std::int64_t value) { sum += value; }
};

// Raising one event to 1, 10 and 100 listeners, as the coin counters do on every landing icon.
void Dispatch(benchmark::State& state) {
    const auto listeners = static_cast<size_t>(state.range(0));
    // The listener count is part of the name, so each size has its own event, such as
    // Bench_Dispatch_10.
    const std::string name = "Bench_Dispatch_" + std::to_string(listeners);
    // Sized once and not grown afterwards, because the callbacks are built from the addresses of
    // its elements.
    std::vector<Counter> counters(listeners);
    for (auto& counter : counters) {
        EventDispacher<std::int64_t>::AddListener(name, Callback<std::int64_t>(&counter, &Counter::On));
    }
    std::int64_t value = 0;
    for (auto _ : state) {
        EventDispacher<std::int64_t>::Dispatch(name, ++value);
    }
    benchmark::DoNotOptimize(counters.front().sum);
    for (auto& counter : counters) {
        EventDispacher<std::int64_t>::RemoveListener(name, Callback<std::int64_t>(&counter, &Counter::On));
    }
    // Items are listener calls: 1000 iterations with 100 listeners count as 100000.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(listeners));
}
BENCHMARK(Dispatch)->Arg(1)->Arg(10)->Arg(100);

// A screen subscribing and unsubscribing while 10 others listen.
void SubscribeAndUnsubscribe(benchmark::State& state) {
    const std::string name = "Bench_Subscribe";
    std::vector<Counter> others(10);
    for (auto& counter : others) {
        EventDispacher<std::int64_t>::AddListener(name, Callback<std::int64_t>(&counter, &Counter::On));
    }
    Counter screen;
    for (auto _ : state) {
        EventDispacher<std::int64_t>::AddListener(name, Callback<std::int64_t>(&screen, &Counter::On));
        EventDispacher<std::int64_t>::RemoveListener(name, Callback<std::int64_t>(&screen, &Counter::On));
    }
    for (auto& counter : others) {
        EventDispacher<std::int64_t>::RemoveListener(name, Callback<std::int64_t>(&counter, &Counter::On));
    }
}
BENCHMARK(SubscribeAndUnsubscribe);

}  // namespace
