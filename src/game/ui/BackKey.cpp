/*
 * Keeps one shared list of ways out and lets each press close at most one panel. Press drops
 * entries whose owner is gone, asks the rest from the top layer down, and records the frame of a
 * successful press for TakenThisFrame.
 */
#include "game/ui/BackKey.h"

#include <algorithm>

#include "engine/core/Time.h"

std::vector<BackKey::WayOut>& BackKey::WaysOut() {
    static std::vector<WayOut> waysOut;
    return waysOut;
}

void BackKey::Register(engine::Component& owner, int layer, std::function<bool()> tryClose) {
    WaysOut().push_back({engine::Ref<engine::Component>(&owner), layer, std::move(tryClose)});
}

bool BackKey::Press() {
    std::vector<WayOut>& all = WaysOut();
    std::erase_if(all, [](const WayOut& w) { return !w.owner; });
    // Stable: within a layer the later registration stays later, and is asked first below.
    std::vector<WayOut> byLayer = all;
    std::stable_sort(byLayer.begin(), byLayer.end(), [](const WayOut& a, const WayOut& b) { return a.layer < b.layer; });
    // Walks the sorted copy, so a tryClose that registers or clears entries cannot invalidate this
    // loop.
    for (auto it = byLayer.rbegin(); it != byLayer.rend(); ++it) {
        if (it->owner && it->owner->isActiveAndEnabled() && it->tryClose()) {
            takenFrame_ = engine::Time::frameCount();
            taken_ = true;
            return true;
        }
    }
    return false;
}

// taken_ keeps the initial takenFrame_ of 0 from matching frame 0 before a press has been taken.
bool BackKey::TakenThisFrame() { return taken_ && takenFrame_ == engine::Time::frameCount(); }

void BackKey::Clear() { WaysOut().clear(); }
