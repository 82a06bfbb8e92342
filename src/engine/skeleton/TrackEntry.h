#pragma once
#include <memory>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationListeners.h"

namespace engine {

// One animation playing (or queued) on a track of an AnimationState: its play time,
// speed, looping and listeners. Times are in the entry's own seconds, i.e. after its
// time scale and the state's time scale have been applied.
class TrackEntry {
public:
    TrackEntry(std::shared_ptr<const Animation> animation, int trackIndex, bool loop);

    const Animation& animation() const { return *animation_; }
    int trackIndex() const { return trackIndex_; }

    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Speed of this entry alone (0 pauses it); negative values count as 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

    // Seconds played since the entry started. Moving it does not fire the events in
    // between; events at exactly the new time fire on the next update.
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float seconds);

    // Where the animation ends (and loops); the animation's duration unless changed.
    float animationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float seconds) { animationEnd_ = seconds > 0 ? seconds : 0; }

    // The time within the animation that is posed: wrapped for a looping entry, held at
    // the end for a one-shot entry.
    float AnimationTime() const;
    // A one-shot entry has reached its end; a looping entry has finished a pass.
    bool IsComplete() const { return trackTime_ >= animationEnd_; }
    // The entry queued to follow this one, if any.
    const std::shared_ptr<TrackEntry>& next() const { return next_; }

    AnimationListeners& listeners() { return listeners_; }

private:
    friend class AnimationState;

    // The track time at which this entry's next completion falls.
    float NextCompletionTime() const;

    std::shared_ptr<const Animation> animation_;
    int trackIndex_;
    bool loop_;
    float timeScale_ = 1;
    float trackTime_ = 0;
    float animationEnd_;
    AnimationListeners listeners_;

    // Play bookkeeping for the state: events fire for times after `firedUntil_`, or from
    // `firedUntil_` itself while `firstPass_` is set.
    float firedUntil_ = 0;
    bool firstPass_ = true;
    bool completedOnce_ = false;
    float startDelay_ = 0;      // seconds to wait before playing, when added to an empty track
    float startAfter_ = 0;      // for a queued entry: the previous entry's track time to start at
    std::shared_ptr<TrackEntry> next_;
};

}  // namespace engine
