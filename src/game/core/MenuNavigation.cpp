/*
 * Loads the scene before touching sound or profile; either singleton may be absent, and its step
 * is then skipped without holding up the other.
 */
#include "game/core/MenuNavigation.h"

#include "engine/core/SceneManager.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataUser.h"
#include "game/sound/SoundController.h"

void MenuNavigation::ReturnToMainMenu() {
    engine::SceneManager::LoadScene(SectionSettings::MainMenu);
    if (SoundController* sound = SoundController::instance()) {
        sound->StopAllSEF();
        sound->PlayMainMenuMusic();
    }
    if (DataUser* store = DataUser::instance()) store->SaveDataFormFile(store->dataOfUser);
}
