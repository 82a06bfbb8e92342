#include "game/ui/FadeScene5.h"

void FadeScene5::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    ScaleBoth(0, 0.5f, [this, callback] {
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

void FadeScene5::WriteState(nlohmann::json& out) const {
    FadeTwoHalves::WriteState(out);
    out["isAnimation"] = isAnimation;
}
