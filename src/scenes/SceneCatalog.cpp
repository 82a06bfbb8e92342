/*
 * Gives the scene manager four scene names, each paired with the Build function that makes that
 * scene; the first member of each entry is left null.
 */
#include "scenes/SceneCatalog.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameOverScene.h"
#include "scenes/GamePlayLevelModeScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::Register("MainMenu", {nullptr, &MainMenuScene::Build});
    engine::SceneManager::Register("GamePlayLevelMode", {nullptr, &GamePlayLevelModeScene::Build});
    engine::SceneManager::Register("GamePlay", {nullptr, &GamePlayScene::Build});
    engine::SceneManager::Register("GameOver", {nullptr, &GameOverScene::Build});
}

}  // namespace scenes
