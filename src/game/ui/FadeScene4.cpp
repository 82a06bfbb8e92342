/*
 * Plays the switch sound, then scales both halves to 1 to start or 0 to end, over 0.75 s.
 */
#include "game/ui/FadeScene4.h"

void FadeScene4::StartFadeScene(FadeCallback callback) {
    FadeScene::StartFadeScene(callback);
    ScaleBoth(1, 0.75f, [callback] { Call(callback); });
}

void FadeScene4::EndFadeScene(FadeCallback callback) {
    FadeScene::EndFadeScene(callback);
    ScaleBoth(0, 0.75f, [callback] { Call(callback); });
}
