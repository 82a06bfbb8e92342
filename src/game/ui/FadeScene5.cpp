/*
 * Gates a two-part curtain with isAnimation, which an accepted close sets and a completed opening
 * clears. CoverThenOpen waits for that flag before it closes, so its request is delayed where a
 * direct EndFadeScene would be refused.
 */
#include "game/ui/FadeScene5.h"

void FadeScene5::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    ScaleBoth(0, 0.5f, [this, callback] {
        // Cleared before the callback, so that the callback can itself start a new close.
        isAnimation = false;
        Call(callback);
    });
}

void FadeScene5::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    if (isAnimation) return;
    isAnimation = true;
    ScaleBoth(1, 0.5f, [callback] { Call(callback); });
}

void FadeScene5::CoverThenOpen(std::function<void()> whenCovered) { StartRoutine(CoverWhenFree(std::move(whenCovered))); }

engine::Routine FadeScene5::CoverWhenFree(std::function<void()> whenCovered) {
    const engine::WaitUntil free{[this] { return !isAnimation; }};
    co_await free;
    EndFadeScene([this, whenCovered] {
        StartFadeScene(nullptr);
        whenCovered();
    });
}

void FadeScene5::WriteState(nlohmann::json& out) const {
    FadeTwoHalves::WriteState(out);
    out["isAnimation"] = isAnimation;
}
