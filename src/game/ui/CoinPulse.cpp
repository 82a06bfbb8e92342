/*
 * Builds two independent tween sequences of 0.2 s, one scaling the counter and one tinting the
 * icon; either part is skipped when its pointer is null.
 */
#include "game/ui/CoinPulse.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using engine::Tweens;

void CoinPulse::Play(engine::GameObject* counter, engine::Image* icon, engine::Color fadeColor, engine::Color originColor) {
    if (counter) {
        engine::Transform& t = counter->transform();
        auto pulse = Tweens::NewSequence();
        pulse->Append(Tweens::DOScale(t, 0.9f, 0.1f))->Append(Tweens::DOScale(t, engine::Vec3{0.8f, 0.8f, 1}, 0.1f));
        pulse->SetTarget(counter);
    }
    if (icon) {
        auto tint = Tweens::NewSequence();
        // The icon ends on the originColor passed in, not on whatever colour it had before the
        // pulse.
        tint->Append(Tweens::DOColor(*icon, fadeColor, 0.1f))->Append(Tweens::DOColor(*icon, originColor, 0.1f));
        tint->SetTarget(icon);
    }
}
