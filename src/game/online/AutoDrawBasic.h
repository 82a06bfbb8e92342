#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/online/DrawingReplay.h"

// The demonstration drawer: an endless loop of random sample drawings in the selected pen's
// ink, each captioned "This is the <word>".
class AutoDrawBasic : public DrawingReplay {
public:
    std::shared_ptr<const engine::Template> tempEffectPen;
    // The canvas side, in its own units.
    float width = 300;
    engine::Ref<engine::Text> keywordText;

    // Starts a new random drawing at once.
    void GetDataAuto();
    // Erases the drawing and stops the drawer for good.
    void DestroyDrawLine();
    void DrawLineAuto(int index);

    void Start() override { GetDataAuto(); }
    void Update() override;
    std::string TypeName() const override { return "AutoDrawBasic"; }

protected:
    float NextPointInterval() override { return 0.1f; }
    float PauseAfterStroke() override { return 1.f; }
    engine::Vec2 PointOnCanvas(int x, int y) const override;
};
