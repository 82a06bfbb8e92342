#include "scenes/TutorialView.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/chapter/TutorialController.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::GameObject;
using W = SceneWidgets;

constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
// The board fills the lower part of the screen, as the play screen lays it out from the bottom.
constexpr engine::Vec2 kBottomMiddle{0.5f, 0};

}  // namespace

void TutorialView::Build(engine::Transform& canvas, engine::Transform& clearButton, engine::Transform& hintButton) {
    GameObject* holder = GameObject::Create("TutorialController", &canvas);
    auto* tutorial = holder->AddComponent<TutorialController>();
    // Anchors: the middle of the board, a little lower for the stroke, and the two buttons' centres.
    tutorial->TransParentLevel1 = W::Rect("TransParentLevel1", canvas, kBottomMiddle, {60, 500}, {10, 10});
    tutorial->TransParentLevel1_1 = W::Rect("TransParentLevel1_1", canvas, kBottomMiddle, {0, 400}, {10, 10});
    tutorial->TransParentLevel2 = W::Rect("TransParentLevel2", clearButton, kMiddle, {10, 10}, {10, 10});
    tutorial->TransParentLevel3 = W::Rect("TransParentLevel3", hintButton, kMiddle, {-10, 10}, {10, 10});
    GameObject* pointer = W::Rect("Pointer", holder->transform(), kMiddle, {0, 0}, {10, 10});
    auto* graphic = pointer->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "Skeletons/Tutorial/Pointer";
    graphic->Initialize(true);
    tutorial->currentAnim = graphic;
    pointer->SetActive(false);
}

}  // namespace scenes
