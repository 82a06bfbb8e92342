#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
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

    std::mutex mutex;
    auto fail = [&](const SourceFile& file, const std::string& why) {
        std::lock_guard lock(mutex);
        report.errors.push_back(file.path.string() + ": " + why);
    };
    auto add = [&](std::shared_ptr<const AudioClip> clip) {
        std::lock_guard lock(mutex);
        clips_[clip->name()] = std::move(clip);
    };

    // Presets first: music files play them as instruments.
    std::vector<std::optional<SynthPreset>> parsed(presetFiles.size());
    for (size_t i = 0; i < presetFiles.size(); ++i) {
        try {
            parsed[i] = SynthPreset::FromJson(presetFiles[i].document, presetFiles[i].path.stem().string());
            presets_[parsed[i]->name] = *parsed[i];
        } catch (const std::exception& e) {
            fail(presetFiles[i], e.what());
        }
    }
    Synthesizer synth(sampleRate_);
    RunParallel(parsed.size(), threads, [&](size_t i) {
        if (!parsed[i]) return;
        add(std::make_shared<const AudioClip>(synth.Render(*parsed[i])));
        std::lock_guard lock(mutex);
        ++report.presets;
    });

    MusicScore::PresetLookup lookup = [this](const std::string& name) { return FindPreset(name); };
    RunParallel(musicFiles.size(), threads, [&](size_t i) {
        try {
            MusicScore score =
                MusicScore::FromJson(musicFiles[i].document, musicFiles[i].path.stem().string(), lookup);
            add(std::make_shared<const AudioClip>(MusicSequencer(synth).Render(score)));
            std::lock_guard lock(mutex);
            ++report.music;
        } catch (const std::exception& e) {
            fail(musicFiles[i], e.what());
        }
    });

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
