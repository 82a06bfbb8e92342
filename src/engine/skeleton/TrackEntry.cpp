/*
 * Turns an entry's running track time into the time to pose and the track time of its next
 * completion, and resets the event bookkeeping when the track time is set by hand.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TrackEntry::TrackEntry(std::shared_ptr<const Animation> animation, int trackIndex, bool loop)
    : animation_(std::move(animation)), trackIndex_(trackIndex), loop_(loop), animationEnd_(animation_->duration) {}

void TrackEntry::SetTrackTime(float seconds) {
    trackTime_ = std::max(0.f, seconds);
    firedUntil_ = trackTime_;
    firstPass_ = true;
    completedOnce_ = false;
}

float TrackEntry::AnimationTime() const {
    if (animationEnd_ <= 0) return 0;
    if (loop_) return std::fmod(trackTime_, animationEnd_);
    return std::min(trackTime_, animationEnd_);
}

float TrackEntry::NextCompletionTime() const {
    if (!loop_ || animationEnd_ <= 0) return std::max(animationEnd_, trackTime_);
    // With an end of 2 and a track time of 5, floor(2.5) + 1 = 3 passes gives 6.
    return animationEnd_ * (std::floor(trackTime_ / animationEnd_) + 1);
}

}  // namespace engine
