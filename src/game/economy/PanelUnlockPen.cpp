/*
 * Plays the pen reveal as a chain of timed steps. OnOpen resets the views and waits half a second
 * for OnClick, whose animation leads through the completion listener to OnClickComplete; that
 * raises the prize and waits again before FinishReveal updates the pen views and closes. Back can
 * jump straight to FinishReveal while a wait is still pending, so a wait carries the value reveal_
 * had when it was queued and does nothing once the counter has moved on.
 */
#include "game/economy/PanelUnlockPen.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/TaskUtil.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"
#include "game/ui/BackKey.h"

using engine::Tweens;

namespace {

constexpr float kPopSeconds = 0.35f;

engine::AnimationState* State(engine::SkeletonGraphic* graphic) {
    return graphic && graphic->Initialize(false) ? graphic->animationState() : nullptr;
}

void MoveTo(engine::GameObject* object, const engine::GameObject* port, float seconds) {
    // The port's anchored position is copied as it is, so object and port need the same parent and
    // anchors to line up on screen.
    if (object && port) Tweens::DOAnchorPos(object->transform(), port->transform().anchoredPosition(), seconds);
}

// Runs on the game-wide handler when there is one, so the reveal finishes while hidden.
void Later(engine::Component& fallback, std::function<void()> action, double seconds) {
    engine::Component* owner = GameHandler::instance();
    TaskUtil::Delay(owner ? *owner : fallback, std::move(action), seconds);
}

}  // namespace

void PanelUnlockPen::Awake() {
    BackKey::Register(*this, BackKey::RewardPanel, [this] {
        if (!IsRevealing()) return false;
        FinishReveal();
        return true;
    });
    // With the role already filled, registered_ stays false and OnDestroy leaves the other panel's
    // registration alone. The Back handler above is registered either way.
    if (ComponentSlot<PenUnlockPanel>::Get()) return;
    ComponentSlot<PenUnlockPanel>::Register(this, *this);
    registered_ = true;
}

void PanelUnlockPen::OnDestroy() {
    if (registered_) ComponentSlot<PenUnlockPanel>::Unregister(this);
}

// Reads the reveal object's own flag, not the panel's. OnClosePanel hides the panel without
// touching it, so a hidden reveal still counts as running and its waits can finish it.
bool PanelUnlockPen::IsRevealing() const { return panleShowPenUnlock && panleShowPenUnlock->activeSelf(); }

void PanelUnlockPen::SetIconPen(const std::string& image) {
    if (iconPen) iconPen->sprite = image;
}

void PanelUnlockPen::OnOpen(PenItem& item) {
    if (PenManager* pens = PenManager::instance()) {
        for (const auto& pen : pens->listPens) {
            // The item comes in as a plain reference; matching its address in the list gives the
            // shared pointer that keeps the pen alive for the later steps.
            if (pen.get() == &item) tempPen = pen;
        }
    }
    gameObject().SetActive(true);
    if (panleShowPenUnlock) panleShowPenUnlock->SetActive(true);
    SetCaptionOpacity(0, 0);
    if (auto* chest = skeletonGraphic.get()) {
        chest->color = chest->color.WithAlpha(0);
        Tweens::DOFade(*chest, 1, kChestFadeSeconds);
        chest->transform().SetAnchoredPosition({0, 0});
        // The listener is added once per panel. Adding it at every opening would run
        // OnClickComplete several times for one animation. If the skeleton is not ready,
        // listening_ stays false and the next opening tries again.
        if (!listening_) {
            if (auto* state = State(chest)) {
                state->listeners().onComplete.Add([this](engine::TrackEntry& entry) {
                    if (entry.animation().name == click) OnClickComplete();
                });
                listening_ = true;
            }
        }
    }
    if (prize) prize->transform().SetAnchoredPosition({0, 0});
    engine::Ref<PanelUnlockPen> self(this);
    // If this reveal is 1 and Back ends it, FinishReveal makes the counter 2 and the next opening
    // makes it 3, so the old wait for 1 no longer matches. The Ref covers a panel destroyed while
    // the game-wide handler still holds the wait.
    const int reveal = ++reveal_;
    Later(*this, [self, reveal] { if (self && self->reveal_ == reveal) self->OnClick(); }, kClickDelay);
}

void PanelUnlockPen::OnClick() {
    auto* chest = skeletonGraphic.get();
    if (auto* state = State(chest)) {
        state->ClearTracks();
        state->SetAnimation(0, in_idleAnim, false);
        state->SetAnimation(0, click, false);
    } else {
        // Without an animation state no completion event can come, so the next step is called
        // directly and the pen still appears.
        OnClickComplete();
    }
    if (chest) MoveTo(&chest->gameObject(), portDown.get(), kMoveSeconds);
    PlayPop(effectClick.get());
}

void PanelUnlockPen::OnClickComplete() {
    if (!IsRevealing()) return;
    if (auto* state = State(skeletonGraphic.get())) state->SetAnimation(0, in_idleAnim, true);
    PlayPop(effectOpen.get());
    MoveTo(prize.get(), portUp.get(), kMoveSeconds);
    SetCaptionOpacity(1, kCaptionSeconds);
    engine::Ref<PanelUnlockPen> self(this);
    const int reveal = reveal_;
    Later(*this, [self, reveal] { if (self && self->reveal_ == reveal) self->FinishReveal(); }, kShownSeconds);
}

void PanelUnlockPen::FinishReveal() {
    ++reveal_;
    if (PenUIManager* panel = PenUIManager::instance()) panel->UpdatePenUIWhenChangeSelected();
    else if (tempPen) {
        if (PenManager* pens = PenManager::instance()) pens->ShowPenEffect(*tempPen);
    }
    OnClose();
}

void PanelUnlockPen::OnClose() {
    SetCaptionOpacity(0, kCaptionOutSeconds);
    if (effectOpen) effectOpen->SetActive(false);
    if (effectClick) effectClick->SetActive(false);
    LoadUIPen();
    if (auto* state = State(skeletonGraphic.get())) state->SetAnimation(0, idle, true);
    if (panleShowPenUnlock) panleShowPenUnlock->SetActive(false);
}

void PanelUnlockPen::LoadUIPen() {
    PenUIManager* panel = PenUIManager::instance();
    if (panel && tempPen) panel->UpdatePenUIWhenUnlock(*tempPen);
}

void PanelUnlockPen::OnClosePanel() { gameObject().SetActive(false); }

void PanelUnlockPen::SetCaptionOpacity(float alpha, float seconds) {
    for (auto& image : listImage) {
        if (!image) continue;
        if (seconds <= 0) image->color = image->color.WithAlpha(alpha);
        else Tweens::DOFade(*image, alpha, seconds);
    }
    for (auto& text : listText) {
        if (!text) continue;
        if (seconds <= 0) text->color = text->color.WithAlpha(alpha);
        else Tweens::DOFade(*text, alpha, seconds);
    }
}

// An effect shows and bursts from nothing to its size.
void PanelUnlockPen::PlayPop(engine::GameObject* effect) {
    if (!effect) return;
    effect->SetActive(true);
    effect->transform().SetLocalScale({0.2f, 0.2f, 1});
    // OutBack carries the scale slightly past 1 before it settles. Starting again from 0.2 lets a
    // reused effect pop at the next reveal too.
    Tweens::DOScale(effect->transform(), 1.f, kPopSeconds)->SetEase(engine::Ease::OutBack);
}

void PanelUnlockPen::WriteState(nlohmann::json& out) const {
    out["tempPen"] = tempPen ? tempPen->id : -1;
    out["revealing"] = IsRevealing();
    out["iconPen"] = iconPen ? iconPen->sprite : std::string();
}
