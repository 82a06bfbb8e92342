#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/online/DrawingReplay.h"

class PenItem;

// The demonstration drawer: an endless loop of random sample drawings in the selected pen's
// ink, each captioned "This is the <word>". The pen's tip effect follows the point being
// drawn, and the pen's drawing sound plays while a stroke goes on when the drawer has one.
class AutoDrawBasic : public DrawingReplay {
public:
    std::shared_ptr<const engine::Template> tempEffectPen;
    // The canvas side, in its own units.
    float width = 300;
    engine::Ref<engine::Text> keywordText;
    // The clip heard while a stroke is drawn; none keeps the drawer silent.
    std::string drawingSound;
    // Whether a pen taken on brings its drawing sound.
    bool withPenSound = false;

    // Draws from now on with the pen's stroke, tip effect (and sound), from a new drawing.
    void TakePen(const PenItem& pen);
    // Starts a new random drawing at once.
    void GetDataAuto();
    // Erases the drawing and stops the drawer for good.
    void DestroyDrawLine();
    void DrawLineAuto(int index);

    void Start() override { GetDataAuto(); }
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AutoDrawBasic"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    float NextPointInterval() override { return 0.1f; }
    float PauseAfterStroke() override { return 1.f; }
    engine::Vec2 PointOnCanvas(int x, int y) const override;
    void OnPointPlaced(engine::Vec2 at) override;

private:
    // The tip effect made from the pen's template, when the pen has one.
    void RenewTipEffect();
    // The pen is lifted: the effect stops sparking and the sound ends.
    void LiftPen();
    // "This is the <word>" in the current language.
    void ShowCaption();

    engine::Ref<engine::GameObject> tipEffect_;
    std::shared_ptr<const engine::Template> tipEffectMadeFrom_;
    bool sounding_ = false;
    std::uint64_t captionLanguage_ = 0;
};
