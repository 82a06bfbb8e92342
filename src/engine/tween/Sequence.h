#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens, intervals and callbacks placed on one timeline and run as one tween.
// Build it before its first frame, from tweens already configured: Append places after everything so far, Join starts
// with the last appended tween, Insert places at an absolute time. A nested tween is
// driven by the sequence only: it follows the sequence's clock, its own Kill/Pause are
// ignored, endless loops become one pass and speed-based durations are read as seconds.
class Sequence : public Tween {
public:
    static SequencePtr Make();

    SequencePtr Append(const TweenPtr& tween);
    SequencePtr Prepend(const TweenPtr& tween);
    SequencePtr Join(const TweenPtr& tween);
    SequencePtr Insert(float atSeconds, const TweenPtr& tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(Callback callback);
    SequencePtr InsertCallback(float atSeconds, Callback callback);

    size_t size() const { return entries_.size(); }

protected:
    Sequence() = default;
    void Apply(float position) override;
    void BeginPassAgain() override;

private:
    struct Entry {
        TweenPtr tween;
        float start;
        float end;
    };

    SequencePtr Self();
    void Place(const TweenPtr& tween, float start);
    void ShiftAll(float seconds);
    void ApplyForward(float position);
    void ApplyBackward(float position);

    std::vector<Entry> entries_;  // ordered by start time, insertion order among equals
    float lastAppendStart_ = 0;
    float lastPosition_ = 0;
};

}  // namespace engine
