#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Something that changes over time: a single value (Tweener) or a Sequence of tweens.
// Tweens are made by the Tweens shortcuts, run by the world's TweenManager after routines,
// and configured by chaining: Tweens::DOFade(image, 1, 0.5f)->SetEase(Ease::InQuad)->OnComplete(f).
// A tween bound to a target stops silently (no callbacks) once the target is destroyed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Settings; change them before the tween starts running.
    TweenPtr SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot);
    TweenPtr SetDelay(float seconds);
    // loops: number of passes, -1 for endless.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time (ignores Time's timeScale).
    TweenPtr SetUpdate(bool unscaledTime);
    // The duration given is read as units per second; the duration follows from the distance.
    TweenPtr SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the value at the start.
    TweenPtr SetRelative(bool relative = true);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetTarget(const Object* target);
    // Ties the tween to another object too (say, the component whose callback it calls):
    // it stops silently when either is destroyed.
    TweenPtr SetLink(const Object* owner);
    // Jumps to the end value now and tweens back to the value the target has now
    // (set SetRelative before this when the end value is an offset).
    TweenPtr From();

    TweenPtr OnStart(Callback callback);
    TweenPtr OnUpdate(Callback callback);
    TweenPtr OnStepComplete(Callback callback);
    TweenPtr OnComplete(Callback callback);
    TweenPtr OnKill(Callback callback);

    // Control. A tween inside a sequence is driven by the sequence and ignores these.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsInSequence() const { return inSequence_; }
    // Seconds of one pass, or of every pass (infinity for endless loops); delay excluded.
    float Duration(bool includeLoops = true) const;
    // Seconds run since the start, after the delay.
    float Elapsed() const { return static_cast<float>(elapsed_); }
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    float Delay() const { return delay_; }
    Ease GetEase() const { return ease_; }
    bool IsUnscaled() const { return unscaled_; }
    const void* Target() const { return targetId_; }
    bool TargetAlive() const {
        return (!targetToken_ || targetToken_->alive) && (!linkToken_ || linkToken_->alive);
    }

protected:
    Tween() = default;

    // Reads start values; a speed-based tween sets its duration here.
    virtual void Startup() {}
    // Shows the state at this position (0..duration) of one pass.
    virtual void Apply(float position) = 0;
    // Called when a Restart loop begins its next pass.
    virtual void BeginPassAgain() {}
    virtual void MakeFrom() {}

    float EasedProgress(float position) const;
    // Seconds a sequence reserves for this tween: its delay and every pass.
    float SpanInSequence() const;
    // Moves a nested tween to a time measured from its place in the sequence.
    void SetSequenceTime(float local);
    // Puts a nested tween back to its start, as a restarting sequence does.
    void RewindInSequence();
    void AdoptIntoSequence();

    float duration_ = 0;
    float overshoot_ = Easing::kDefaultOvershoot;
    Ease ease_ = kDefaultEase;
    bool speedBased_ = false;
    bool relative_ = false;
    bool isFrom_ = false;

private:
    friend class Sequence;
    friend class TweenManager;

    // One frame, for tweens that are not nested in a sequence.
    void Step(float scaledDelta, float unscaledDelta);
    void EnsureStarted();
    void Goto(double elapsed);
    void GotoBackward(double elapsed);
    void ApplyPass(double positionInPass);
    void Finish();
    double FullDuration() const;
    int EffectiveLoops() const;

    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;

    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool inSequence_ = false;
    float delayElapsed_ = 0;
    double elapsed_ = 0;
    int completedLoops_ = 0;

    const void* targetId_ = nullptr;
    std::shared_ptr<LifeToken> targetToken_;
    std::shared_ptr<LifeToken> linkToken_;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace engine
