#pragma once
#include "game/ui/FadeTwoHalves.h"

// The curtain of Chapter mode: two halves that close over the screen (end) and open (start).
// While it closes or stays closed, a further close only plays the sound and never calls back,
// so repeated presses during a screen change are ignored.
class FadeScene5 : public FadeTwoHalves {
public:
    bool isAnimation = false;  // closing, or closed

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    std::string TypeName() const override { return "FadeScene5"; }
    void WriteState(nlohmann::json& out) const override;
};
