#pragma once
#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/ListenerList.h"

namespace engine {

class TrackEntry;

// What a track entry reports while it plays:
//   onStart     it became the current entry of its track
//   onEvent     the play time passed one of its animation's events
//   onComplete  it reached the end of its animation (every pass, for a looping entry)
//   onEnd       it stopped being current (replaced, cleared or followed by a queued entry)
// Each entry has these lists, and so has the animation state for all its entries;
// the entry's own listeners are called first. SetAnimation reports the start during
// the call, before the caller holds the entry: listen on the state to hear it.
struct AnimationListeners {
    ListenerList<TrackEntry&> onStart;
    ListenerList<TrackEntry&, const AnimationEvent&> onEvent;
    ListenerList<TrackEntry&> onComplete;
    ListenerList<TrackEntry&> onEnd;

    void Clear() {
        onStart.Clear();
        onEvent.Clear();
        onComplete.Clear();
        onEnd.Clear();
    }
};

}  // namespace engine
