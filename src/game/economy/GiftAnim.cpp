/*
 * Starts and clears animations on a skeleton graphic, always on the same track, so a newly started
 * one takes the place of the one before.
 */
#include "game/economy/GiftAnim.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"

void GiftAnim::Play(engine::SkeletonGraphic* graphic, std::string_view animation, bool loop,
                    std::function<void()> whenDone) {
    if (!graphic || !graphic->Initialize(false) || !graphic->animationState()) return;
    auto entry = graphic->animationState()->SetAnimation(0, animation, loop);
    // The listener belongs to this track entry, so it does not report animations started later.
    if (entry && whenDone) entry->listeners().onComplete.Add([whenDone](engine::TrackEntry&) { whenDone(); });
}

void GiftAnim::Stop(engine::SkeletonGraphic* graphic) {
    if (graphic && graphic->animationState()) graphic->animationState()->ClearTrack(0);
}
