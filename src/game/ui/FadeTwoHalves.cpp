/*
 * Starts matching vertical tweens on both halves but reports completion through obj2 alone; with
 * obj2 unset, `then` does not run.
 */
#include "game/ui/FadeTwoHalves.h"

void FadeTwoHalves::ScaleBoth(float end, float seconds, std::function<void()> then) {
    ScaleYTo(obj1.get(), end, seconds);
    WhenDone(ScaleYTo(obj2.get(), end, seconds), std::move(then));
}

void FadeTwoHalves::WriteState(nlohmann::json& out) const {
    out["obj1"] = obj1 ? obj1->name() : std::string();
    out["obj2"] = obj2 ? obj2->name() : std::string();
}
