#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"

// Writes pictures of one size into an MP4 file at a fixed frame rate: H.264 when FFmpeg has an
// encoder for it, else MPEG-4 part 2. No sound track.
class ClipEncoder {
public:
    ClipEncoder();
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    // Empty on success, else why the file cannot be written.
    std::string Open(const std::filesystem::path& file, int width, int height, int framesPerSecond);
    std::string Add(const engine::PixelImage& picture);
    // Flushes the encoder and finishes the file.
    std::string Finish();
    // The encoder in use ("libx264", "mpeg4").
    const std::string& codecName() const { return codecName_; }

private:
    struct Streams;
    std::string Drain(bool flushing);
    std::unique_ptr<Streams> streams_;
    std::string codecName_;
};
