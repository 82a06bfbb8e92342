#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/Synthesizer.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using nlohmann::json;

struct SourceFile {
    std::filesystem::path path;
    json document;
};

bool IsMusic(const json& document) {
    return document.value("kind", "") == "music" || document.contains("tracks");
}

// Runs job(i) for i in [0, count) on up to `threads` workers.
void RunParallel(size_t count, unsigned threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    unsigned workers = static_cast<unsigned>(std::min<size_t>(threads, count));
    std::vector<std::jthread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(worker);
    worker();
}

}  // namespace

AudioLibrary::LoadReport AudioLibrary::LoadFolder(const std::filesystem::path& folder, unsigned threads) {
    auto began = std::chrono::steady_clock::now();
    LoadReport report;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());

    std::vector<SourceFile> presetFiles, musicFiles;
    std::vector<std::filesystem::path> paths;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
        }
    } else {
        report.errors.push_back("no sound folder " + folder.string());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path);
        json document = json::parse(in, nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            report.errors.push_back(path.string() + ": not a JSON object");
            continue;
        }
        (IsMusic(document) ? musicFiles : presetFiles).push_back({path, std::move(document)});
    }

    std::set<std::string, std::less<>> names;
    auto claim = [&](const SourceFile& file, const std::string& name) {
        if (names.insert(name).second) return true;
        report.errors.push_back(file.path.string() + ": another sound is already named '" + name + "'");
        return false;
    };

    // Presets first: music files play them as instruments. Parsing is quick and done in file
    // order, so that the same folder always gives the same clips; rendering runs in parallel.
    std::vector<std::optional<SynthPreset>> presets(presetFiles.size());
    for (size_t i = 0; i < presetFiles.size(); ++i) {
        try {
            SynthPreset preset =
                SynthPreset::FromJson(presetFiles[i].document, presetFiles[i].path.stem().string());
            if (!claim(presetFiles[i], preset.name)) continue;
            presets_[preset.name] = preset;
            presets[i] = std::move(preset);
        } catch (const std::exception& e) {
            report.errors.push_back(presetFiles[i].path.string() + ": " + e.what());
        }
    }
    std::vector<std::optional<MusicScore>> scores(musicFiles.size());
    MusicScore::PresetLookup lookup = [this](const std::string& name) { return FindPreset(name); };
    for (size_t i = 0; i < musicFiles.size(); ++i) {
        try {
            MusicScore score =
                MusicScore::FromJson(musicFiles[i].document, musicFiles[i].path.stem().string(), lookup);
            if (claim(musicFiles[i], score.name)) scores[i] = std::move(score);
        } catch (const std::exception& e) {
            report.errors.push_back(musicFiles[i].path.string() + ": " + e.what());
        }
    }

    // Music loops are the longest renders: they go first, so that no worker is left with one at the end.
    Synthesizer synth(sampleRate_);
    std::vector<std::shared_ptr<const AudioClip>> rendered(scores.size() + presets.size());
    RunParallel(rendered.size(), threads, [&](size_t i) {
        if (i < scores.size()) {
            if (scores[i])
                rendered[i] = std::make_shared<const AudioClip>(MusicSequencer(synth).Render(*scores[i]));
        } else if (const auto& preset = presets[i - scores.size()]) {
            rendered[i] = std::make_shared<const AudioClip>(synth.Render(*preset));
        }
    });
    for (size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) continue;
        ++(i < scores.size() ? report.music : report.presets);
        clips_[rendered[i]->name()] = std::move(rendered[i]);
    }

    report.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (const std::string& error : report.errors) Log::Error("sound: {}", error);
    Log::Info("sound: {} presets and {} music loops rendered in {:.3f} s", report.presets, report.music,
              report.renderSeconds);
    return report;
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

const SynthPreset* AudioLibrary::FindPreset(std::string_view name) const {
    auto it = presets_.find(name);
    return it == presets_.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
