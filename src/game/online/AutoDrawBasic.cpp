/*
 * Plays random sample drawings one after another, with the pen's effect and sound tied to each
 * stroke. GetDataAuto clears the canvas, picks a drawing and builds its lines; Update then adds
 * points through DrawNextPoint, whose OnPointPlaced hook moves the effect and starts the sound,
 * and LiftPen stops both when a stroke ends. After the last stroke GetDataAuto runs again. Setting
 * endDraw halts Update, and with it the loop.
 */
#include "game/online/AutoDrawBasic.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Random.h"
#include "game/core/ComponentSlot.h"
#include "game/drawing/DrawingSounds.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/drawing/PenDrawingSound.h"
#include "game/economy/PenItem.h"
#include "game/online/LoadData.h"

namespace {

DrawingSounds* Sounds() { return ComponentSlot<DrawingSounds>::Get(); }

}  // namespace

void AutoDrawBasic::TakePen(const PenItem& pen) {
    // Must come before the fields change: LiftPen stops the sound by the name in drawingSound, so
    // the old pen's name has to be there still.
    LiftPen();
    lineRenderer = pen.skin;
    tempEffectPen = pen.effect;
    drawingSound = withPenSound ? std::string(PenDrawingSound::ClipFor(pen.id)) : std::string();
    GetDataAuto();
}

void AutoDrawBasic::GetDataAuto() {
    indexLine = 0;
    indexNodeLine = 0;
    // Set before the early returns below, so that without sample data or a usable drawing the
    // canvas stays empty and Update draws nothing.
    doneLine = true;
    LiftPen();
    DestroyLines();
    RenewTipEffect();
    LoadData* data = LoadData::instance();
    if (!data || data->dataAutoDrawBasic.empty()) return;
    // The list holds just the chosen drawing, which is why indexAuto is 0.
    tempListAutoDraw = {data->dataAutoDrawBasic[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(data->dataAutoDrawBasic.size())))]};
    indexAuto = 0;
    if (!CreateLines(indexAuto)) return;
    doneLine = false;
    ShowCaption();
}

void AutoDrawBasic::ShowCaption() {
    // Noted before the checks below, so a missing label or drawing does not make Update call this
    // again every frame.
    captionLanguage_ = engine::Localization::ChangeCount();
    const AutoDrawResources* drawing = Current();
    if (!keywordText || !drawing) return;
    const LanguageLevelManager* words = LanguageLevelManager::instance();
    const std::string term = words ? words->FindTerms(drawing->word) : std::string();
    keywordText->text = engine::Localization::GetTranslation("UI_ThisIsThe") + " " +
                        (term.empty() ? std::string() : engine::Localization::GetTranslation(term));
}

void AutoDrawBasic::DestroyDrawLine() {
    LiftPen();
    DestroyLines();
    if (tipEffect_) engine::Destroy(tipEffect_.get());
    endDraw = true;
}

void AutoDrawBasic::Update() {
    if (endDraw) return;
    // A new language shows at once, as every text on screen does.
    if (captionLanguage_ != engine::Localization::ChangeCount()) ShowCaption();
    DrawLineAuto(indexAuto);
}

void AutoDrawBasic::DrawLineAuto(int index) {
    indexAuto = index;
    if (!DrawNextPoint()) return;
    LiftPen();
    const AutoDrawResources* drawing = Current();
    // The pause set by the last stroke is still in timeDrawLine, so the new drawing's first point
    // waits for it on an already cleared canvas.
    if (drawing && indexLine >= static_cast<int>(drawing->listStrokes.size())) GetDataAuto();
}

// Scales 0..255 to the canvas side and flips y: with width 300, the stored point (51, 51) lands at
// (60, 240). Unlike AutoDraw::BossPoint it works in floats, so nothing is cut off.
engine::Vec2 AutoDrawBasic::PointOnCanvas(int x, int y) const {
    return {width * static_cast<float>(x) / 255.f, width - width * static_cast<float>(y) / 255.f};
}

void AutoDrawBasic::RenewTipEffect() {
    // The effect is kept from drawing to drawing while the template is the same and the object
    // still exists; having neither template nor change also needs no work.
    if (tipEffectMadeFrom_ == tempEffectPen && (tipEffect_ || !tempEffectPen)) return;
    if (tipEffect_) engine::Destroy(tipEffect_.get());
    tipEffect_.reset();
    tipEffectMadeFrom_ = tempEffectPen;
    if (!tempEffectPen) return;
    engine::GameObject* effect = engine::Instantiate(tempEffectPen, parent ? &parent->transform() : &transform());
    // The pen's sparks are sized for the board; the canvas draws them at the ink's scale.
    for (engine::ParticleSystem* sparks : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Kept still until OnPointPlaced has moved the effect to a real point and plays it.
        sparks->playOnAwake = false;
        sparks->Stop(true);
        sparks->ScaleLengths(widthOnCanvas);
    }
    tipEffect_ = effect;
}

void AutoDrawBasic::OnPointPlaced(engine::Vec2 at) {
    if (tipEffect_) {
        tipEffect_->transform().SetLocalPosition({at.x, at.y, 0});
        for (engine::ParticleSystem* sparks : tipEffect_->GetComponentsInChildren<engine::ParticleSystem>()) {
            if (!sparks->isPlaying()) sparks->Play();
        }
    }
    if (drawingSound.empty()) return;
    if (DrawingSounds* sounds = Sounds()) sounds->PlaySfxIsExist(drawingSound);
    // Remembers that a stop is owed; LiftPen asks for one only when this is set.
    sounding_ = true;
}

// May be called repeatedly or with no stroke under way: the effect is checked first, and clearing
// sounding_ makes the sound stop once per stroke.
void AutoDrawBasic::LiftPen() {
    if (tipEffect_) {
        for (engine::ParticleSystem* sparks : tipEffect_->GetComponentsInChildren<engine::ParticleSystem>()) sparks->Stop();
    }
    if (!sounding_) return;
    sounding_ = false;
    if (DrawingSounds* sounds = Sounds()) sounds->StopSF(drawingSound);
}

// A disabled drawer gets no updates that would end the stroke, so its sound and sparks are stopped
// here.
void AutoDrawBasic::OnDisable() { LiftPen(); }

void AutoDrawBasic::OnDestroy() {
    LiftPen();
    DrawingReplay::OnDestroy();
}

void AutoDrawBasic::WriteState(nlohmann::json& out) const {
    DrawingReplay::WriteState(out);
    out["drawingSound"] = drawingSound;
    out["tipEffect"] = tipEffect_ ? tipEffect_->name() : std::string();
    out["caption"] = keywordText ? keywordText->text : std::string();
}
