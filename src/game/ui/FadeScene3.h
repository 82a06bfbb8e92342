#pragma once
#include "game/ui/FadeTwoHalves.h"

// Two halves that overshoot past the screen's edges as they open (start) and close to nothing (end).
class FadeScene3 : public FadeTwoHalves {
public:
    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    std::string TypeName() const override { return "FadeScene3"; }
};
