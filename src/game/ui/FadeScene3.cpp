/*
 * Plays the switch sound, then scales both halves to 1.5 to start or 0 to end, over 0.75 s.
 */
#include "game/ui/FadeScene3.h"

void FadeScene3::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    ScaleBoth(1.5f, 0.75f, [callback] { Call(callback); });
}

void FadeScene3::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    ScaleBoth(0, 0.75f, [callback] { Call(callback); });
}
