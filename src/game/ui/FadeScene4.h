#pragma once
#include "game/ui/FadeTwoHalves.h"

// Two halves that grow to their full height (start) and shrink to nothing (end).
class FadeScene4 : public FadeTwoHalves {
public:
    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;
    std::string TypeName() const override { return "FadeScene4"; }
};
