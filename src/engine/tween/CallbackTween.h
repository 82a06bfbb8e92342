#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// A point on a sequence's timeline that calls back when the sequence passes it.
class CallbackTween : public Tween {
public:
    static TweenPtr Make(Callback callback);

protected:
    CallbackTween() = default;
    void Apply(float) override {}
};

}  // namespace engine
