#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "game/ui/FadeTwoHalves.h"

// The curtain of Chapter mode: two halves that close over the screen (end) and open (start).
// While it closes or stays closed, a further close only plays the sound and never calls back,
// so repeated presses during a screen change are ignored.
class FadeScene5 : public FadeTwoHalves {
public:
    bool isAnimation = false;  // closing, or closed

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    // Closes as soon as the curtain is free (a close asked for while it moves is not lost), runs
    // `whenCovered` once closed and opens again: how a reward panel comes and goes.
    void CoverThenOpen(std::function<void()> whenCovered);
    std::string TypeName() const override { return "FadeScene5"; }
    void WriteState(nlohmann::json& out) const override;

private:
    engine::Routine CoverWhenFree(std::function<void()> whenCovered);
};
