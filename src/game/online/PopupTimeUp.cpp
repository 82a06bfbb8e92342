#include "game/online/PopupTimeUp.h"

#include "game/sound/SoundController.h"

void PopupTimeUp::OnOpening() {
    SoundController* sound = SoundController::instance();
    if (!sound) return;
    sound->StopSF("SFX_TIKTOK_TIMEUP");
    sound->FadeMusic(sound->SFX_TIMEUP);  // plays it with the music held back
}
