#include "scenes/MainMenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameHandler.h"
#include "game/core/GameState.h"
#include "game/core/SectionSettings.h"

namespace scenes {

void MainMenuScene::Build() {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Until the menu has its own screen, every launch takes the first-launch path into the
    // first chapter level.
    if (GameHandler* handler = GameHandler::instance()) handler->currentState = GameState::ChapterMode;
    engine::SceneManager::LoadScene(SectionSettings::GamePlayLevelMode);
}

}  // namespace scenes
