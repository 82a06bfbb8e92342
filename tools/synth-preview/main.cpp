// doodle-atlas-synth-preview: renders sound presets and music loops to 16-bit WAV files,
// printing each clip's length, peak and RMS level so that a sound designer can check them.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/Synthesizer.h"
#include "engine/platform/Resources.h"
#include "engine/audio/WavWriter.h"
#include "engine/platform/Log.h"

namespace {

// A level of 1.0 gives 0 dB, 0.5 about -6 and 0.1 gives -20. Zero is handled apart because its
// logarithm is not finite, so a silent clip is listed as -inf.
double Decibels(float level) { return level > 0 ? 20.0 * std::log10(level) : -INFINITY; }

// The clip played `times` times in a row, to hear whether a loop's seam shows.
engine::AudioClip Repeated(const engine::AudioClip& clip, int times) {
    const std::vector<float> once = clip.samples();
    std::vector<float> samples;
    // The copies are joined with no gap or fade, so the last sample of one pass is followed
    // directly by the first of the next, as in a playing loop.
    for (int i = 0; i < times; ++i) samples.insert(samples.end(), once.begin(), once.end());
    return engine::AudioClip(clip.name(), std::move(samples), clip.sampleRate(), clip.channels());
}

// Turns a JSON file into a clip named after the file's stem, so drafts/hit.json becomes hit. A
// top-level "tracks" key marks a music score, and any other document is read as a single sound
// preset. A file that can't be opened or parsed makes the JSON parser throw, which main catches
// for each draft.
engine::AudioClip RenderDraft(const std::string& path, const engine::AudioLibrary& library) {
    std::ifstream in(path);
    nlohmann::json document = nlohmann::json::parse(in);
    std::string stem = std::filesystem::path(path).stem().string();
    if (document.contains("tracks")) {
        // Instruments are looked up by name in the loaded library, so the sound folder has to be
        // loaded before a draft score is read.
        auto lookup = [&](const std::string& name) { return library.FindPreset(name); };
        return engine::MusicSequencer().Render(engine::MusicScore::FromJson(document, stem, lookup));
    }
    return engine::Synthesizer().Render(engine::SynthPreset::FromJson(document, stem));
}

void WriteClip(const engine::AudioClip& clip, const std::filesystem::path& folder, int repeat) {
    std::filesystem::path file = folder / (clip.name() + ".wav");
    engine::WavWriter::Write(repeat > 1 ? Repeated(clip, repeat) : clip, file);
    // The figures describe the single clip even when the file holds repeats: a 2 s loop written
    // with --repeat 3 makes a 6 s file but is listed as 2.000 s.
    std::printf("%-24s %8.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %s\n", clip.name().c_str(),
                clip.lengthSeconds(), Decibels(clip.Peak()), Decibels(clip.Rms()), file.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders Doodle Atlas sound presets and music loops to WAV files"};
    std::string soundFolder = (engine::Resources::SourceDataDir() / "Sound").string();
    std::string outFolder = "/tmp/doodle-sounds";
    std::vector<std::string> names, drafts;
    int repeat = 1;
    app.add_option("names", names, "clips of the sound folder to write (default: all)");
    app.add_option("--sounds", soundFolder, "the sound folder")->capture_default_str();
    app.add_option("-o,--out", outFolder, "where the WAV files go")->capture_default_str();
    app.add_option("--file", drafts,
                   "a preset or music file outside the folder (its instruments come from the folder)");
    app.add_option("--repeat", repeat, "write each clip this many times in a row (to listen to loop seams)")
        ->check(CLI::Range(1, 64));
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetConsoleOutput(false);  // the report below says what went wrong
    engine::AudioLibrary library;
    engine::AudioLibrary::LoadReport report = library.LoadFolder(soundFolder);
    for (const std::string& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
    std::printf("%d presets, %d music loops read in %.3f s\n", report.presets, report.music,
                report.renderSeconds);

    std::filesystem::create_directories(outFolder);
    // The whole library is written only when neither names nor drafts were given, so --file alone
    // writes just the drafts.
    if (names.empty() && drafts.empty()) names = library.Names();
    // Load errors don't stop the run but do count as failures, so the exit code is 1 even if each
    // requested clip was written.
    int failures = static_cast<int>(report.errors.size());
    for (const std::string& name : names) {
        if (auto clip = library.Get(name)) {
            WriteClip(*clip, outFolder, repeat);
        } else {
            std::fprintf(stderr, "error: no clip named %s\n", name.c_str());
            ++failures;
        }
    }
    for (const std::string& draft : drafts) {
        // Catching inside the loop keeps one bad draft from stopping the ones after it.
        try {
            WriteClip(RenderDraft(draft, library), outFolder, repeat);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s: %s\n", draft.c_str(), e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
