/*
 * Moves a tween through its delay, passes and callbacks. A top-level tween gets frame deltas
 * through Step, and a nested one gets absolute times through SetSequenceTime; both end in Goto or
 * GotoBackward, which show a position through the virtual Apply. Start values are read lazily, on
 * the first Goto. Callbacks may kill the tween, so active_ is read again after them before work
 * goes on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Frame deltas add up in floating point; a pass that is this close to its end has ended,
// so a 0.5 s tween ends on the 30th frame at 60 frames per second.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

TweenPtr Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 still plays one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return shared_from_this();
}

TweenPtr Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const Object* target) {
    targetId_ = target;
    // The token is shared, so its alive flag can be read after the target is gone; the stored
    // address only identifies the target.
    targetToken_ = target ? target->lifeToken() : nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetLink(const Object* owner) {
    linkToken_ = owner ? owner->lifeToken() : nullptr;
    return shared_from_this();
}

TweenPtr Tween::From() {
    if (!isFrom_ && !started_) {
        isFrom_ = true;
        MakeFrom();
    }
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

void Tween::Kill(bool complete) {
    if (!active_ || inSequence_) return;
    if (complete && !complete_) {
        Complete();
        // With auto-kill on, Finish has already killed the tween and fired onKill_; going on would
        // fire it twice.
        if (!active_) return;
    }
    active_ = false;
    if (onKill_) onKill_();
}

void Tween::Complete() {
    if (!active_ || inSequence_ || complete_ || EffectiveLoops() < 0) return;
    delayElapsed_ = delay_;
    // Startup has to run before FullDuration is read, because a speed-based tween sets its
    // duration there.
    EnsureStarted();
    if (!active_) return;
    Goto(FullDuration());
}

void Tween::Pause() { playing_ = false; }
void Tween::Play() { playing_ = true; }
void Tween::TogglePause() { playing_ = !playing_; }

float Tween::Duration(bool includeLoops) const {
    return includeLoops ? static_cast<float>(FullDuration()) : duration_;
}

// Without duration a pass never advances time, so endless loops would keep Goto spinning; such a
// tween gets one pass.
int Tween::EffectiveLoops() const { return duration_ <= 0 ? 1 : loops_; }

double Tween::FullDuration() const {
    int loops = EffectiveLoops();
    return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * loops;
}

float Tween::EasedProgress(float position) const {
    if (duration_ <= 0) return 1;
    return Easing::Evaluate(ease_, std::clamp(position / duration_, 0.f, 1.f), overshoot_);
}

void Tween::Step(float scaledDelta, float unscaledDelta) {
    if (!active_ || !playing_ || complete_) return;
    // Stops without onKill_, since callbacks may refer to the object that is gone.
    if (!TargetAlive()) {
        active_ = false;
        return;
    }
    double delta = unscaled_ ? unscaledDelta : scaledDelta;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += static_cast<float>(delta);
        if (delayElapsed_ < delay_ - kTimeEpsilon) return;
        // Time left over from the delay goes into play: a delay of 0.5 with 0.49 waited and a
        // delta of 0.03 starts 0.02 s in.
        delta = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    Goto(elapsed_ + delta);
}

void Tween::EnsureStarted() {
    if (started_) return;
    // Set first, so an onStart_ callback that calls Complete does not start the tween a second
    // time.
    started_ = true;
    Startup();
    if (onStart_) onStart_();
}

void Tween::Goto(double target) {
    EnsureStarted();
    if (!active_) return;
    double full = FullDuration();
    if (target > full - kTimeEpsilon) target = full;
    if (target < elapsed_) {
        GotoBackward(target);
        return;
    }
    if (complete_) return;
    bool finished = false;
    // Walks pass by pass so a long frame skips no step callback. With duration 1 and 3 loops,
    // going from 0.9 to 2.3 shows the end of passes one and two, calls back after each, then shows
    // 0.3 of the third.
    for (;;) {
        double passStart = completedLoops_ * static_cast<double>(duration_);
        double passEnd = passStart + duration_;
        if (target < passEnd - kTimeEpsilon) {
            ApplyPass(target - passStart);
            break;
        }
        ApplyPass(duration_);
        // Counted after the end is shown, because ApplyPass takes the yoyo direction from this
        // number.
        ++completedLoops_;
        int loops = EffectiveLoops();
        if (loops >= 0 && completedLoops_ >= loops) {
            finished = true;
            break;
        }
        if (onStepComplete_) {
            onStepComplete_();
            if (!active_) return;
        }
        if (loopType_ == LoopType::Restart) BeginPassAgain();
        if (target <= passEnd) {
            ApplyPass(0);
            break;
        }
    }
    elapsed_ = target;
    if (onUpdate_) {
        onUpdate_();
        if (!active_) return;
    }
    if (finished) Finish();
}

// Jumps straight to the pass that holds the target and fires no callbacks. With duration 2, a
// target of 3 gives one completed pass and position 1.
void Tween::GotoBackward(double target) {
    int passes = duration_ > 0 ? static_cast<int>(std::floor(target / duration_)) : 0;
    int loops = EffectiveLoops();
    // A target at the very end belongs to the last pass, not to one after it.
    if (loops > 0) passes = std::min(passes, loops - 1);
    completedLoops_ = std::max(0, passes);
    complete_ = false;
    elapsed_ = target;
    ApplyPass(target - completedLoops_ * static_cast<double>(duration_));
}

void Tween::ApplyPass(double positionInPass) {
    // Odd passes of a yoyo run in reverse: with duration 2, position 0.5 is shown as 1.5.
    bool backward = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    float position = static_cast<float>(std::clamp(positionInPass, 0.0, static_cast<double>(duration_)));
    Apply(backward ? duration_ - position : position);
}

void Tween::Finish() {
    // Set before the callbacks, so a Kill(true) made from one of them does not complete the tween
    // again.
    complete_ = true;
    if (onStepComplete_) {
        onStepComplete_();
        if (!active_) return;
    }
    if (onComplete_) {
        onComplete_();
        if (!active_) return;
    }
    if (autoKill_ && !inSequence_) Kill();
}

float Tween::SpanInSequence() const { return delay_ + static_cast<float>(FullDuration()); }

void Tween::SetSequenceTime(float local) {
    local = std::clamp(local, 0.f, SpanInSequence());
    if (local < delay_ - kTimeEpsilon) {
        // Back inside the delay, a started tween returns to its start state; one that never
        // started has nothing to restore.
        if (started_ && (elapsed_ > 0 || complete_)) GotoBackward(0);
        return;
    }
    double t = std::max(0.0, static_cast<double>(local) - delay_);
    // An unstarted tween goes forward even at 0, which is how a zero-length callback fires. A
    // complete one is left alone, so it fires once until a move back clears complete_.
    if (t >= elapsed_ || !started_) {
        if (!complete_) Goto(t);
    } else {
        GotoBackward(t);
    }
}

// started_ stays set, so start values are kept and onStart_ does not fire again, while clearing
// complete_ lets the completion callbacks fire in the next pass.
void Tween::RewindInSequence() {
    if (!started_) return;
    completedLoops_ = 0;
    elapsed_ = 0;
    complete_ = false;
    ApplyPass(0);
}

void Tween::AdoptIntoSequence() {
    inSequence_ = true;
    playing_ = true;
    // Together with the loop change below, this gives a span in seconds that is known before
    // Startup runs.
    speedBased_ = false;
    if (loops_ < 0) loops_ = 1;
}

}  // namespace engine
