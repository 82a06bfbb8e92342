#pragma once
#include "engine/core/GameObject.h"
#include "game/ui/FadeScene1.h"
#include "game/ui/FadeScene6.h"
#include "game/ui/FadeScreen7.h"
#include "game/ui/FadeTwoHalves.h"

// The looks of the screen transitions, built on a canvas of a scene: a coral curtain of two
// halves that meet in the middle, a peach panel that folds or wipes, and a sunny round cover.
// Each starts covering the screen or not; built on the canvas last, it lies over everything.
class TransitionOverlays {
public:
    // For FadeScene3, FadeScene4 and FadeScene5: the halves close at vertical scale 1.
    template <class Halves>
    static Halves* Curtain(engine::Transform& canvas, bool covered) {
        engine::GameObject* root = engine::GameObject::Create("Curtain", &canvas);
        auto* fade = root->AddComponent<Halves>();
        AddHalves(*fade, covered);
        return fade;
    }
    static FadeScene1* FoldingPanel(engine::Transform& canvas, bool covered);
    static FadeScene6* RoundCover(engine::Transform& canvas, bool covered);
    static FadeScreen7* SideWipe(engine::Transform& canvas, bool covered);

private:
    static void AddHalves(FadeTwoHalves& fade, bool covered);
};
