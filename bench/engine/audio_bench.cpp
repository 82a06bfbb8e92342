// Start-up cost of the game's sounds: rendering presets, a music loop and the whole library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/Synthesizer.h"

namespace {

nlohmann::json ReadSound(const char* name) {
    std::ifstream in(std::filesystem::path(DOODLE_SOURCE_DATA_DIR) / "Sound" / name);
    return nlohmann::json::parse(in);
}

void BM_AudioRenderFanfare(benchmark::State& state) {
    engine::SynthPreset preset = engine::SynthPreset::FromJson(ReadSound("SFX_SUCCESS.json"), "SFX_SUCCESS");
    engine::Synthesizer synth;
    for (auto _ : state) benchmark::DoNotOptimize(synth.Render(preset));
    state.SetLabel("1.7 s of sound");
}
BENCHMARK(BM_AudioRenderFanfare)->Unit(benchmark::kMillisecond);

void BM_AudioRenderMenuLoop(benchmark::State& state) {
    engine::MusicScore score =
        engine::MusicScore::FromJson(ReadSound("bg_main_menu.json"), "bg_main_menu", nullptr);
    engine::MusicSequencer sequencer;
    for (auto _ : state) benchmark::DoNotOptimize(sequencer.Render(score));
    state.SetLabel("8.6 s loop, 6 tracks");
}
BENCHMARK(BM_AudioRenderMenuLoop)->Unit(benchmark::kMillisecond);

void BM_AudioLoadLibrary(benchmark::State& state) {
    auto folder = std::filesystem::path(DOODLE_SOURCE_DATA_DIR) / "Sound";
    for (auto _ : state) {
        engine::AudioLibrary library;
        benchmark::DoNotOptimize(library.LoadFolder(folder, static_cast<unsigned>(state.range(0))));
    }
}
BENCHMARK(BM_AudioLoadLibrary)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
