/*
 * Plays a clip by keeping one picture decoded ahead: DecodeAhead fills pending_ and works out when
 * it is due, and Update shows it once clock_ has reached that time. Prepare resets the timing,
 * opens the file and shows the first picture at once, before the clock runs. Due times keep
 * growing over the loops, because loopStart_ adds up the rounds already played.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

RenderTexture* VideoPlayer::Target() {
    if (targetTexture.empty()) return nullptr;
    // The texture is looked up again only when targetTexture names another one.
    if (!target_ || target_->name() != targetTexture) target_ = RenderTexture::Named(targetTexture);
    return target_.get();
}

void VideoPlayer::Fail(const std::string& why) {
    error_ = why.empty() ? "the video does not decode" : why;
    playing_ = false;
    hasPending_ = false;
    decoder_.Close();
    if (RenderTexture* target = Target()) target->Clear();
    Log::Warning("video {} cannot be played: {}", url.string(), error_);
}

bool VideoPlayer::Prepare() {
    error_.clear();
    clock_ = 0;
    loopStart_ = 0;
    lastAt_ = 0;
    frameInterval_ = kDefaultInterval;
    firstStamp_ = -1;
    hasPending_ = false;
    decodedOnce_ = false;
    framesShown_ = 0;
    if (std::string why = decoder_.Open(url); !why.empty()) {
        Fail(why);
        return false;
    }
    if (!DecodeAhead()) {
        Fail(decoder_.error());
        return false;
    }
    ShowPending();
    return true;
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!decoder_.isOpen() && !Prepare()) return;
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    hasPending_ = false;
    decoder_.Close();
    if (target_) target_->Clear();
}

// Decodes the next picture into `pending_`; at the end of a looping clip it starts over, the
// first picture following the last one by one picture's time.
bool VideoPlayer::DecodeAhead() {
    double stamp = 0;
    if (!decoder_.Next(pending_, stamp)) {
        // Only a clip that has given a picture and ended without an error is looped, so an empty
        // file is not rewound.
        if (!decodedOnce_ || !decoder_.error().empty() || !isLooping) return false;
        if (!decoder_.Rewind() || !decoder_.Next(pending_, stamp)) return false;
        // With pictures at 0, 0.1 and 0.2 seconds, the next round starts 0.2 + 0.1 = 0.3 seconds
        // after this one did.
        loopStart_ += lastAt_ + frameInterval_;
        lastAt_ = 0;
    }
    if (firstStamp_ < 0) firstStamp_ = stamp;
    // Times count from the first stamp, so a clip whose stamps begin at 1.4 seconds still starts
    // at 0; earlier stamps are clamped to 0.
    const double at = std::max(0.0, stamp - firstStamp_);
    if (at > lastAt_) frameInterval_ = at - lastAt_;
    lastAt_ = at;
    pendingAt_ = loopStart_ + at;
    hasPending_ = true;
    decodedOnce_ = true;
    return true;
}

void VideoPlayer::ShowPending() {
    if (!hasPending_) return;
    if (RenderTexture* target = Target()) target->Swap(pending_);
    hasPending_ = false;
    ++framesShown_;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    clock_ += Time::deltaTime();
    // Only decoding uses up the budget. A player that has fallen behind catches up over several
    // updates, and a picture left pending is looked at again next time.
    for (int decoded = 0; decoded < kDecodesPerFrame;) {
        if (!hasPending_) {
            ++decoded;
            if (!DecodeAhead()) {
                // A stream broken half-way keeps its last picture; one that ended stops there.
                if (!decoder_.error().empty()) Log::Warning("video {}: {}", url.string(), decoder_.error());
                playing_ = false;
                return;
            }
        }
        if (pendingAt_ > clock_) return;
        ShowPending();
    }
}

void VideoPlayer::WriteState(nlohmann::json& out) const {
    out["url"] = url.string();
    out["isLooping"] = isLooping;
    out["targetTexture"] = targetTexture;
    out["isPlaying"] = playing_;
    out["failed"] = failed();
    out["framesShown"] = framesShown_;
}

}  // namespace engine
