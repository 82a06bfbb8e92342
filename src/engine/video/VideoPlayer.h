#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

// Plays a video file into a named changing picture (a RenderTexture that RawImages show), on
// the game's clock, looping when asked, always without sound. Pictures are decoded in the
// frame loop, at most kDecodesPerFrame a frame, so a frame stays cheap and every run plays
// the same pictures at the same frames. A file that does not decode sets `failed`.
class VideoPlayer : public Component {
public:
    static constexpr int kDecodesPerFrame = 2;

    std::filesystem::path url;
    bool isLooping = true;
    std::string targetTexture;

    // Opens `url` and shows its first picture; false (and `failed`) when it cannot be played.
    bool Prepare();
    // Starts (or goes on) at the clip's current time; prepares first when needed.
    void Play();
    // Stops and forgets the file; the target picture is cleared.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPrepared() const { return decoder_.isOpen(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Seconds played since Play, over every loop.
    double time() const { return clock_; }
    // Pictures shown since Play.
    uint64_t framesShown() const { return framesShown_; }

    void Update() override;
    void OnDestroy() override { Stop(); }
    std::string TypeName() const override { return "VideoPlayer"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool DecodeAhead();
    void Fail(const std::string& why);
    void ShowPending();
    RenderTexture* Target();

    VideoDecoder decoder_;
    std::shared_ptr<RenderTexture> target_;
    PixelImage pending_;
    double pendingAt_ = 0;
    bool hasPending_ = false;
    static constexpr double kDefaultInterval = 1.0 / 15;
    double firstStamp_ = -1;
    double loopStart_ = 0;
    double lastAt_ = 0;
    double frameInterval_ = kDefaultInterval;
    double clock_ = 0;
    bool playing_ = false;
    bool decodedOnce_ = false;
    uint64_t framesShown_ = 0;
    std::string error_;
};

}  // namespace engine
