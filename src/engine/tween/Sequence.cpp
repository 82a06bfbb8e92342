/*
 * Keeps child tweens sorted on one timeline and moves them whenever the base tween's play loop
 * calls Apply with a new position. Place adopts a child, measures its span and widens duration_,
 * which is why children are configured first. lastPosition_ tells a forward move from a backward
 * one and lets the forward walk skip children that have already ended.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/CallbackTween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Positions come from summed frame times; a tween placed within this of the position has been reached.
constexpr float kPlaceEpsilon = 1e-5f;
}  // namespace

SequencePtr Sequence::Make() {
    SequencePtr sequence(new Sequence());
    // The base default, OutQuad, would bend the whole timeline; Linear keeps positions equal to
    // seconds.
    sequence->ease_ = Ease::Linear;
    TweenManager::Current().Add(sequence);
    return sequence;
}

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

void Sequence::Place(const TweenPtr& tween, float start) {
    // A tween has one parent at most, and a sequence holding itself would own itself and never be
    // freed.
    if (!tween || tween.get() == this || tween->IsInSequence()) return;
    // Adoption comes before the span is read, because it turns endless loops into one pass and so
    // makes the span finite.
    tween->AdoptIntoSequence();
    // upper_bound lands behind equal starts, so tweens placed at the same time run in the order
    // they were added.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), start,
                               [](float s, const Entry& e) { return s < e.start; });
    float end = start + tween->SpanInSequence();
    entries_.insert(at, {tween, start, end});
    duration_ = std::max(duration_, end);
}

void Sequence::ShiftAll(float seconds) {
    for (Entry& e : entries_) {
        e.start += seconds;
        e.end += seconds;
    }
    lastAppendStart_ += seconds;
    duration_ += seconds;
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
    // Saved before Place widens duration_: with 2 s so far and a 1 s tween appended, a following
    // Join starts at 2, not 3.
    lastAppendStart_ = duration_;
    Place(tween, duration_);
    return Self();
}

SequencePtr Sequence::Prepend(const TweenPtr& tween) {
    if (!tween || tween->IsInSequence()) return Self();
    ShiftAll(tween->SpanInSequence());
    lastAppendStart_ = 0;
    Place(tween, 0);
    return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
    Place(tween, lastAppendStart_);
    return Self();
}

SequencePtr Sequence::Insert(float atSeconds, const TweenPtr& tween) {
    Place(tween, std::max(0.f, atSeconds));
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.f, seconds);
    return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    ShiftAll(std::max(0.f, seconds));
    return Self();
}

SequencePtr Sequence::AppendCallback(Callback callback) {
    Place(CallbackTween::Make(std::move(callback)), duration_);
    return Self();
}

SequencePtr Sequence::InsertCallback(float atSeconds, Callback callback) {
    Place(CallbackTween::Make(std::move(callback)), std::max(0.f, atSeconds));
    return Self();
}

void Sequence::Apply(float position) {
    // Easing bends the time of the whole sequence: InQuad at 2 of 4 s gives 0.25 * 4 = 1. The
    // clamp cuts off curves that overshoot.
    if (ease_ != Ease::Linear) position = std::clamp(EasedProgress(position) * duration_, 0.f, duration_);
    // An equal position counts as forward, so a callback placed at 0 fires when the first position
    // is 0.
    if (position >= lastPosition_) ApplyForward(position);
    else ApplyBackward(position);
    lastPosition_ = position;
}

// The entries are fixed once the sequence runs, and whoever steps the sequence holds it,
// so a callback that kills it leaves the list intact for the rest of this pass.
void Sequence::ApplyForward(float position) {
    for (size_t i = 0; i < entries_.size() && IsActive(); ++i) {
        const Entry& e = entries_[i];
        if (position < e.start - kPlaceEpsilon) break;
        // Ended before the last position: an earlier step of this pass already finished it.
        if (e.end < lastPosition_ - kPlaceEpsilon) continue;
        e.tween->SetSequenceTime(position - e.start);
    }
}

void Sequence::ApplyBackward(float position) {
    for (size_t i = entries_.size(); i-- > 0 && IsActive();) {
        const Entry& e = entries_[i];
        // This entry was not reached before the move, so there is nothing to undo.
        if (e.start > lastPosition_ + kPlaceEpsilon) continue;
        e.tween->SetSequenceTime(position - e.start);
    }
}

void Sequence::BeginPassAgain() {
    // Goes from last to first so that, when several children write the same value, the earliest
    // one's start state is applied last and stays.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->tween->RewindInSequence();
    lastPosition_ = 0;
}

}  // namespace engine
