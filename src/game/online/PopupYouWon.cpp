/*
 * Stops the time-up sound, plays the win sound over faded music, then sets off the particle burst.
 */
#include "game/online/PopupYouWon.h"

#include "game/chapter/PictureSwap.h"
#include "game/core/TaskUtil.h"
#include "game/sound/SoundController.h"

void PopupYouWon::OnOpening() {
    if (SoundController* sound = SoundController::instance()) {
        sound->StopSF("SFX_TIKTOK_TIMEUP");
        sound->FadeMusic(sound->SFX_WIN, 0.5f);
    }
    if (!effect) return;
    effect->SetActive(true);
    // The task holds its own reference and tests it on firing, when the object may be gone.
    engine::Ref<engine::GameObject> burst = effect;
    TaskUtil::Delay(*this, [burst] { if (burst) PictureSwap::PlayParticles(*burst); }, 0.19);
}
