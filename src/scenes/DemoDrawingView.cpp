/*
 * Sets up objects that replay sample drawings: Canvas makes one square with a configured drawer,
 * and ChosenPenDrawers makes the object that holds the list of drawers.
 */
#include "scenes/DemoDrawingView.h"

#include "engine/core/GameObject.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/economy/PenManager.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/ListAutoDrawBasic.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

// Gives null when there is no pen manager or its user data is not there yet, so callers must test
// the result.
const PenItem* PenInUse() {
    const PenManager* pens = PenManager::instance();
    if (!pens || !pens->dataOfUser) return nullptr;
    return pens->FindPen(pens->dataOfUser->penUse);
}

}  // namespace

AutoDrawBasic* DemoDrawingView::Canvas(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                                       float side, float inkScale, bool withPenSound, const PenItem* pen) {
    engine::GameObject* area = SceneWidgets::Rect(name, parent, {0.5f, 0.5f}, position, {side, side});
    // The drawer's origin is the square's lower left corner.
    engine::GameObject* origin = SceneWidgets::Rect("Lines", area->transform(), {0, 0}, {0, 0}, {0, 0});
    auto* drawer = area->AddComponent<AutoDrawBasic>();
    drawer->parent = origin;
    drawer->width = side;
    // Scales the ink only; the drawing's size comes from width, so a small canvas needs both
    // chosen to match.
    drawer->widthOnCanvas = inkScale;
    drawer->withPenSound = withPenSound;
    // A pen passed in wins over the one in use. With neither, TakePen is skipped and the drawer
    // keeps its initial ink.
    if (const PenItem* ink = pen ? pen : PenInUse()) drawer->TakePen(*ink);
    return drawer;
}

ListAutoDrawBasic* DemoDrawingView::ChosenPenDrawers() {
    engine::GameObject* drawers = engine::GameObject::Create("DemonstrationDrawers");
    // Names the samples' words in the player's language for the captions.
    drawers->AddComponent<LanguageLevelManager>();
    return drawers->AddComponent<ListAutoDrawBasic>();
}

}  // namespace scenes
