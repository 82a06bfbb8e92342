/*
 * Makes a tween of zero duration whose completion runs the given callback.
 */
#include "engine/tween/CallbackTween.h"

namespace engine {

TweenPtr CallbackTween::Make(Callback callback) {
    TweenPtr point(new CallbackTween());
    return point->OnComplete(std::move(callback));
}

}  // namespace engine
