#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class World;

// Runs the tweens of one world, once per frame after routines. Made on first use for the
// current world and owned by that world's frame hook, so a new world starts with none.
// Tweens made or killed by a tween's callback are safe: new ones run from the next frame.
class TweenManager {
public:
    static TweenManager& Current();

    void Add(TweenPtr tween);
    void Update();
    // Kills every top-level tween whose target is this object; returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    std::vector<TweenPtr> TweensOf(const void* target) const;
    // Tweens running on their own (not nested in a sequence), paused ones included.
    size_t ActiveCount() const;

private:
    explicit TweenManager(World* world) : world_(world) {}
    void Sweep();

    World* world_;
    std::vector<TweenPtr> tweens_;
    int updateDepth_ = 0;
};

}  // namespace engine
