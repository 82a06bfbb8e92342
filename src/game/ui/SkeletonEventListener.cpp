/*
 * Ties one handler to a skeleton graphic's animation events and keeps the subscription's id for
 * its removal.
 */
#include "game/ui/SkeletonEventListener.h"

#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/TrackEntry.h"

void SkeletonEventListener::Listen(engine::SkeletonGraphic* graphic, Handler handler) {
    // Stopping first means that a graphic without animation state leaves the listener detached,
    // not on the old one.
    Stop();
    if (!graphic || !graphic->animationState()) return;
    graphic_ = graphic;
    id_ = graphic->animationState()->listeners().onEvent.Add(
        [handler = std::move(handler)](engine::TrackEntry&, const engine::AnimationEvent& event) { handler(event.name); });
}

void SkeletonEventListener::Stop() {
    if (graphic_ && graphic_->animationState() && id_ != 0) graphic_->animationState()->listeners().onEvent.Remove(id_);
    graphic_ = nullptr;
    id_ = 0;
}
