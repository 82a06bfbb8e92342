#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"

namespace engine {

// Reads the pictures of a video file (MP4 and what else FFmpeg opens) one after the other,
// as ARGB pixels; the sound is never read. A file that does not open or decode gives an error,
// never a crash.
class VideoDecoder {
public:
    // Pictures larger than this each way are refused: a promotion is a small clip.
    static constexpr int kMaxSide = 2048;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Empty on success, else why the file cannot be played.
    std::string Open(const std::filesystem::path& file);
    void Close();
    bool isOpen() const;

    // The next picture and its time in seconds from the start; false at the end or on a
    // broken stream (then `error()` says why).
    bool Next(PixelImage& picture, double& seconds);
    // Back to the first picture.
    bool Rewind();

    int width() const;
    int height() const;
    const std::string& error() const { return error_; }

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
    std::string error_;
};

}  // namespace engine
