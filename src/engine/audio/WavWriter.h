#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Writes clips as 16-bit PCM WAV (RIFF, little-endian), for listening checks and the preview tool.
class WavWriter {
public:
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    // Throws std::runtime_error when the file cannot be written.
    static void Write(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace engine
