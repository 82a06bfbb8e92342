/*
 * Reads a folder of JSON sound files into named clips whose samples are rendered later. LoadFolder
 * sorts the paths, splits presets from music, and registers presets first, since scores look them
 * up while being parsed. An accepted file gives a deferred clip, kept both in the name map and in
 * the render list that RenderAhead copies for its workers, so loading has to come before
 * RenderAhead.
 */
#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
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

}  // namespace

AudioLibrary::~AudioLibrary() {
    // All workers are asked to stop before the first is joined, so they wind down together. The
    // jthread destructors then join, and a worker busy with a clip finishes that clip first.
    for (std::jthread& worker : workers_) worker.request_stop();
}

AudioLibrary::LoadReport AudioLibrary::LoadFolder(const std::filesystem::path& folder) {
    auto began = std::chrono::steady_clock::now();
    LoadReport report;

    std::vector<SourceFile> presetFiles, musicFiles;
    std::vector<std::filesystem::path> paths;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
        }
    } else {
        report.errors.push_back("no sound folder " + folder.string());
    }
    // Directory iteration has no set order; sorting decides which of two files with the same name
    // wins.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path);
        // With exceptions off, bad or empty input gives a discarded value, so one broken file ends
        // up as a report line.
        json document = json::parse(in, nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            report.errors.push_back(path.string() + ": not a JSON object");
            continue;
        }
        (IsMusic(document) ? musicFiles : presetFiles).push_back({path, std::move(document)});
    }

    // Presets and music share one set of names. The first file to claim a name keeps it, so a
    // preset wins over a music file of the same name.
    std::set<std::string, std::less<>> names;
    auto claim = [&](const SourceFile& file, const std::string& name) {
        if (names.insert(name).second) return true;
        report.errors.push_back(file.path.string() + ": another sound is already named '" + name + "'");
        return false;
    };

    // Presets first: music files play them as instruments. Parsing is quick and done in file
    // order, so that the same folder always gives the same clips.
    Synthesizer synth(sampleRate_);
    std::vector<std::shared_ptr<const AudioClip>> effects;
    for (const SourceFile& file : presetFiles) {
        try {
            SynthPreset preset = SynthPreset::FromJson(file.document, file.path.stem().string());
            if (!claim(file, preset.name)) continue;
            presets_[preset.name] = preset;
            // The frame count is worked out now, the samples later. The lambda holds copies of the
            // synth and preset because both locals are gone by then.
            auto clip = std::make_shared<const AudioClip>(AudioClip::Deferred(
                preset.name, synth.FrameCount(preset), [synth, preset] { return synth.RenderSamples(preset); },
                sampleRate_));
            clips_[preset.name] = clip;
            effects.push_back(std::move(clip));
            ++report.presets;
        } catch (const std::exception& e) {
            report.errors.push_back(file.path.string() + ": " + e.what());
        }
    }
    MusicScore::PresetLookup lookup = [this](const std::string& name) { return FindPreset(name); };
    const MusicSequencer sequencer(synth);
    for (const SourceFile& file : musicFiles) {
        try {
            MusicScore score = MusicScore::FromJson(file.document, file.path.stem().string(), lookup);
            if (!claim(file, score.name)) continue;
            auto clip = std::make_shared<const AudioClip>(AudioClip::Deferred(
                score.name, sequencer.FrameCount(score),
                [sequencer, score] { return sequencer.RenderSamples(score); }, sampleRate_));
            clips_[score.name] = clip;
            renderOrder_.push_back(std::move(clip));
            ++report.music;
        } catch (const std::exception& e) {
            report.errors.push_back(file.path.string() + ": " + e.what());
        }
    }
    renderOrder_.insert(renderOrder_.end(), effects.begin(), effects.end());

    report.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (const std::string& error : report.errors) Log::Error("sound: {}", error);
    Log::Info("sound: {} presets and {} music loops read in {:.3f} s", report.presets, report.music,
              report.renderSeconds);
    return report;
}

void AudioLibrary::RenderAhead(unsigned threads) {
    // Shared ownership keeps the counter alive after this method returns. Each fetch-and-add hands
    // out a different index, so no two workers of this call take the same clip.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (unsigned w = 0; w < std::max(threads, 1u); ++w) {
        // The workers hold the clips they render, so a clip outliving the library stays whole.
        workers_.emplace_back([clips = renderOrder_, next](std::stop_token stop) {
            // pcm16() is called for the rendering it triggers; its result is dropped. A stop
            // request is seen only between clips.
            for (size_t i = (*next)++; i < clips.size() && !stop.stop_requested(); i = (*next)++) clips[i]->pcm16();
        });
    }
}

void AudioLibrary::WaitForRenderAhead() {
    // No stop is requested, so the workers get through the whole list. Clearing matters because
    // joining a jthread a second time would throw.
    for (std::jthread& worker : workers_) worker.join();
    workers_.clear();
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
