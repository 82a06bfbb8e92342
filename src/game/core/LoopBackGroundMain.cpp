/*
 * Moves a picture with one linear tween per axis and checks its position every frame. Both axes
 * share the distance from Stretch() and the same speed, which keeps the path diagonal. Update
 * applies `held` first, so a pause reaches the tweens before the position is looked at.
 */
#include "game/core/LoopBackGroundMain.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

float LoopBackGroundMain::Stretch() const {
    const float height = image ? image->NativeSize().y : 0;
    // With radio 45 and a sprite 1000 high this is 1000 / 0.851, about 1175. A sprite of height 0
    // gives 0, which Update skips.
    return height / std::sin(radio);
}

void LoopBackGroundMain::Start() { StartMoves(); }

void LoopBackGroundMain::StartMoves() {
    if (!image) return;
    engine::Transform& t = image->transform();
    const float d = Stretch();
    const engine::Vec3 from = t.localPosition();
    moveX_ = engine::Tweens::DOLocalMoveX(t, from.x + d, speed)->SetSpeedBased()->SetEase(engine::Ease::Linear);
    moveY_ = engine::Tweens::DOLocalMoveY(t, from.y - d, speed)->SetSpeedBased()->SetEase(engine::Ease::Linear);
}

void LoopBackGroundMain::StopMoves() {
    if (moveX_) moveX_->Kill();
    if (moveY_) moveY_->Kill();
    moveX_ = moveY_ = nullptr;
}

void LoopBackGroundMain::Hold() {
    for (const engine::TweenPtr& move : {moveX_, moveY_}) {
        if (!move) continue;
        if (held) move->Pause();
        else move->Play();
    }
}

void LoopBackGroundMain::Update() {
    Hold();
    if (!image || held) return;
    engine::Transform& t = image->transform();
    const float d = Stretch();
    const engine::Vec3 at = t.localPosition();
    if (d <= 0 || at.x < d || at.y > -d) return;
    // The old tweens have to go before the picture is placed, or they would write their own
    // position over the new one.
    StopMoves();
    t.SetLocalPosition({-d, d, at.z});
    StartMoves();
}

void LoopBackGroundMain::WriteState(nlohmann::json& out) const {
    out["radio"] = radio;
    out["speed"] = speed;
    out["stretch"] = Stretch();
    out["held"] = held;
    if (image) out["position"] = {image->transform().localPosition().x, image->transform().localPosition().y};
}
