#include "scenes/MainMenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace scenes {

void MainMenuScene::Build() {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
}

}  // namespace scenes
