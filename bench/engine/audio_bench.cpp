// Start-up cost of the game's sounds: rendering presets, a music loop and the whole library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/Synthesizer.h"
#include "engine/platform/Resources.h"

namespace {

// A file of the sound folder, e.g. "Effects/SFX_SUCCESS.json".
nlohmann::json ReadSound(const char* file) {
    std::ifstream in(engine::Resources::SourceDataDir() / "Sound" / file);
    return nlohmann::json::parse(in);
}

void BM_AudioRenderFanfare(benchmark::State& state) {
    engine::SynthPreset preset = engine::SynthPreset::FromJson(ReadSound("Effects/SFX_SUCCESS.json"), "SFX_SUCCESS");
    engine::Synthesizer synth;
    for (auto _ : state) benchmark::DoNotOptimize(synth.Render(preset));
    state.SetLabel("1.7 s of sound");
}
BENCHMARK(BM_AudioRenderFanfare)->Unit(benchmark::kMillisecond);

void BM_AudioRenderMenuLoop(benchmark::State& state) {
    engine::MusicScore score =
        engine::MusicScore::FromJson(ReadSound("Music/bg_main_menu.json"), "bg_main_menu", nullptr);
    engine::MusicSequencer sequencer;
    for (auto _ : state) benchmark::DoNotOptimize(sequencer.Render(score));
    state.SetLabel("8.6 s loop, 6 tracks");
}
BENCHMARK(BM_AudioRenderMenuLoop)->Unit(benchmark::kMillisecond);

// What start-up waits for: reading and parsing the folder (clips render later).
void BM_AudioLoadLibrary(benchmark::State& state) {
    auto folder = engine::Resources::SourceDataDir() / "Sound";
    for (auto _ : state) {
        engine::AudioLibrary library;
        benchmark::DoNotOptimize(library.LoadFolder(folder));
    }
}
BENCHMARK(BM_AudioLoadLibrary)->Unit(benchmark::kMillisecond);

// Every clip rendered, on that many workers: what the background workers do after start-up.
void BM_AudioRenderWholeLibrary(benchmark::State& state) {
    auto folder = engine::Resources::SourceDataDir() / "Sound";
    for (auto _ : state) {
        engine::AudioLibrary library;
        library.LoadFolder(folder);
        library.RenderAhead(static_cast<unsigned>(state.range(0)));
        library.WaitForRenderAhead();
    }
}
BENCHMARK(BM_AudioRenderWholeLibrary)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
