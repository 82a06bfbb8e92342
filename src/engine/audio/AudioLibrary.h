#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthPreset.h"

namespace engine {

// The game's sounds: every preset and music file under a folder (data/Sound/), rendered once at
// start-up on worker threads and then handed out by name.
class AudioLibrary {
public:
    struct LoadReport {
        int presets = 0;
        int music = 0;
        double renderSeconds = 0;         // wall time of parsing and rendering everything
        std::vector<std::string> errors;  // one line per file that could not be used
    };

    explicit AudioLibrary(int sampleRate = AudioClip::kDefaultSampleRate) : sampleRate_(sampleRate) {}

    // Reads every *.json below `folder` (a file with "tracks" is music, any other a preset;
    // the clip's name is its "name" or the file's stem). Files with errors are skipped and
    // reported; the rest still load. threads = 0 uses every core.
    LoadReport LoadFolder(const std::filesystem::path& folder, unsigned threads = 0);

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
};

}  // namespace engine
