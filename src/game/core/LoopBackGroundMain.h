#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// Scrolls the menu's background picture down and to the right without end: after one
// diagonal stretch it jumps back by two stretches and moves on, so a picture that repeats
// every stretch never shows the jump. It holds still while `held` (under a panel's dimmed
// backdrop) and goes on from there.
class LoopBackGroundMain : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    float radio = 45;
    float speed = 1000;  // reference pixels per second along each axis
    bool held = false;

    // The length of one stretch on each axis: the sprite's height over sin(radio), the sine
    // taken of radio as an angle in radians.
    float Stretch() const;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "LoopBackGroundMain"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void StartMoves();
    void StopMoves();
    // Pauses or resumes the moves as `held` asks.
    void Hold();

    engine::TweenPtr moveX_, moveY_;
};
