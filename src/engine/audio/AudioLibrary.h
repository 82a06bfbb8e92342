#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthPreset.h"

namespace engine {

// The game's sounds: every preset and music file under a folder (data/Sound/), read at
// start-up and handed out by name. A clip renders its samples when first played, or ahead of
// that on background workers (RenderAhead), so that start-up does not wait for them.
class AudioLibrary {
public:
    struct LoadReport {
        int presets = 0;
        int music = 0;
        double renderSeconds = 0;         // wall time of reading and parsing everything
        std::vector<std::string> errors;  // one line per file that could not be used
    };

    explicit AudioLibrary(int sampleRate = AudioClip::kDefaultSampleRate) : sampleRate_(sampleRate) {}
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    // Reads every *.json below `folder` (a file with "tracks" is music, any other a preset;
    // the clip's name is its "name" or the file's stem). Files with errors are skipped and
    // reported; the rest still load.
    LoadReport LoadFolder(const std::filesystem::path& folder);
    // Renders every clip not yet rendered on `threads` background workers, music loops
    // (the longest) first. They stop early when the library goes.
    void RenderAhead(unsigned threads = 1);
    // Waits for the workers of RenderAhead.
    void WaitForRenderAhead();

    // The clip of that name; null when there is none.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.count(std::string(name)) > 0; }
    const SynthPreset* FindPreset(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }

private:
    int sampleRate_;
    std::map<std::string, SynthPreset, std::less<>> presets_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::vector<std::shared_ptr<const AudioClip>> renderOrder_;  // music first
    std::vector<std::jthread> workers_;
};

}  // namespace engine
