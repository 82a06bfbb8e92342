/*
 * Holds the tweens of the current world and steps the top-level ones each frame. Tweens that ended
 * or were adopted by a sequence stay in the list until Sweep drops them, so the queries filter by
 * flags. updateDepth_ puts off that removal while Update walks the list by index.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
// The world's frame hook holds the manager; this only finds it again.
std::weak_ptr<TweenManager>& CurrentManager() {
    static std::weak_ptr<TweenManager> manager;
    return manager;
}
}  // namespace

TweenManager& TweenManager::Current() {
    World* world = World::Current();
    std::shared_ptr<TweenManager> manager = CurrentManager().lock();
    // A manager made for another world is not reused; a new one takes its place here.
    if (manager && manager->world_ == world) return *manager;
    manager.reset(new TweenManager(world));
    CurrentManager() = manager;
    if (world) {
        world->AddFrameHook(FramePhase::AfterRoutines, [manager] { manager->Update(); });
        return *manager;
    }
    // Without a world nothing runs; keep the manager alive until one exists.
    static std::shared_ptr<TweenManager> worldless;
    worldless = manager;
    return *manager;
}

void TweenManager::Add(TweenPtr tween) { tweens_.push_back(std::move(tween)); }

void TweenManager::Update() {
    if (!world_) return;
    float scaled = world_->deltaTime();
    float unscaled = world_->unscaledDeltaTime();
    ++updateDepth_;
    // The count is taken before stepping, so tweens added by callbacks wait for the next frame.
    size_t count = tweens_.size();
    // Tweens are only removed by Sweep, so the list keeps each one alive while it steps,
    // even when a callback adds tweens and the list grows.
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween->inSequence_) tween->Step(scaled, unscaled);
    }
    --updateDepth_;
    Sweep();
}

void TweenManager::Sweep() {
    // A callback may call Kill during Update; erasing then would shift the indices still to be
    // visited.
    if (updateDepth_ > 0) return;
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->inSequence_; });
}

int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    // Walks a copy, since onKill callbacks can add tweens or sweep the list. The copy also keeps
    // each tween alive until its turn.
    for (TweenPtr tween : std::vector<TweenPtr>(tweens_)) {
        // Checked at its turn, because an earlier callback in this loop may have killed this tween
        // already.
        if (tween->Target() != target || !tween->IsActive() || tween->inSequence_) continue;
        tween->Kill(complete);
        ++killed;
    }
    Sweep();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Tweens created by the callbacks are not in this copy, so they survive the call.
    for (TweenPtr tween : std::vector<TweenPtr>(tweens_)) {
        if (!tween->IsActive() || tween->inSequence_) continue;
        tween->Kill(complete);
        ++killed;
    }
    Sweep();
    return killed;
}

// A null target matches tweens that were given none, as their stored target is null too.
bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const TweenPtr& t) {
        return t->Target() == target && t->IsActive() && !t->inSequence_;
    });
}

std::vector<TweenPtr> TweenManager::TweensOf(const void* target) const {
    std::vector<TweenPtr> out;
    for (const TweenPtr& t : tweens_) {
        if (t->Target() == target && t->IsActive() && !t->inSequence_) out.push_back(t);
    }
    return out;
}

// Counts by flags because the list's size can include ended and nested tweens not yet swept.
size_t TweenManager::ActiveCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [](const TweenPtr& t) { return t->IsActive() && !t->inSequence_; });
}

}  // namespace engine
