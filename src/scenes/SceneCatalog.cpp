#include "scenes/SceneCatalog.h"

#include "engine/core/SceneManager.h"
#include "scenes/MainMenuScene.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::Register("MainMenu", {nullptr, &MainMenuScene::Build});
}

}  // namespace scenes
