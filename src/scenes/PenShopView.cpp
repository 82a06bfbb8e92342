/*
 * Builds the pen shop and the reveal of an unlocked pen as object trees, and links their parts to
 * the components that run them. BuildPenShop lays out a preview, a grid with a cell for each pen
 * that fits, and the button for a random pen; the clicks go to the actions passed in or to the
 * cell's own PenItemUI. The grid is read from PenManager once, at build time, so the manager has
 * to hold its pens before the call. Both panels come back hidden, the shop by its root and the
 * reveal by its inner view.
 */
#include "scenes/PenShopView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PanelUnlockPen.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenItemUI.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenResources.h"
#include "game/economy/PenUIManager.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/ListAutoDrawBasic.h"
#include "game/ui/AnimatedPanel.h"
#include "game/ui/BackKey.h"
#include "scenes/DemoDrawingView.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;

// The grid has room for 15 cells; BuildPenShop stops there.
constexpr int kColumns = 5, kRows = 3;
constexpr Vec2 kCard{980, 1640};
constexpr float kCardY = 30;
constexpr Vec2 kCell{176, 262};
// With the cell size above, these steps leave 8 units between columns and 20 between rows. The
// rows are centred at 160, -122 and -404.
constexpr float kColumnStep = 184, kRowStep = 282, kTopRowY = 160;
constexpr float kSampleSize = 140, kPreviewSize = 280;
// Stored drawings run from 0 to 255; a pen's width and sparks are in world units of 100
// reference pixels.
constexpr float kDrawingSpan = 255;
// Reference pixels per drawing unit, times 100 to match pen sizes in world units: a side of 140
// gives about 54.9, a side of 280 about 109.8.
constexpr float InkScale(float side) { return 100 * side / kDrawingSpan; }

// The chosen pen drawing its samples at a larger size, under "This is the <word>".
void Preview(Transform& content, ListAutoDrawBasic& drawers) {
    GameObject* paper = SceneWidgets::Rect("Preview", content, {0.5f, 0.5f}, {0, 500}, {900, 330});
    SceneWidgets::Panel(*paper, Color::White(), 40, 5);
    // Half the preview's ink scale equals the scale of a cell's sample, about 54.9, because the
    // preview is twice as wide. Changing one of the two sizes alone breaks that match.
    AutoDrawBasic* drawer = DemoDrawingView::Canvas("AutoDraw", paper->transform(), {-280, 0}, kPreviewSize,
                                                    InkScale(kPreviewSize) / 2, true);
    engine::Text* caption = SceneWidgets::Label("Keyword", paper->transform(), {0.5f, 0.5f}, {150, 0}, {540, 220}, 60);
    drawer->keywordText = caption;
    drawers.autoDrawBasics.push_back(drawer);
}

PenItemUI* Cell(Transform& grid, int index, const PenItem& pen) {
    // Cells fill row by row. Index 7 gives column 2 and row 1, so it lands at x = (2 - 2) * 184 =
    // 0 and y = 160 - 282 = -122.
    const int column = index % kColumns, row = index / kColumns;
    const Vec2 at{(column - (kColumns - 1) / 2.f) * kColumnStep, kTopRowY - row * kRowStep};
    // Created before the cell at the same centre, so the cell covers it and a rim of 9 units shows
    // on each side. It is a sibling of the cell, so hiding one does not hide the other.
    GameObject* frame = SceneWidgets::Rect("Selected", grid, {0.5f, 0.5f}, at, {kCell.x + 18, kCell.y + 18});
    // The frame reaches beyond the cell, and without this its rim would take touches.
    SceneWidgets::Panel(*frame, Palette::Yellow(), 38, 6)->raycastTarget = false;
    GameObject* object = SceneWidgets::Rect("Pen" + std::to_string(pen.id), grid, {0.5f, 0.5f}, at, kCell);
    SceneWidgets::Panel(*object, Color::White(), 30, 5);
    auto* cell = object->AddComponent<PenItemUI>();
    auto* button = object->AddComponent<engine::Button>();
    // The listener holds a Ref and checks it, so a click that comes after the cell is gone does
    // nothing.
    button->onClick.AddListener([self = Ref<PenItemUI>(cell)] { if (self) self->OnPenButtonClick(); });
    Transform& t = object->transform();
    AutoDrawBasic* drawer = DemoDrawingView::Canvas("Sample", t, {0, 42}, kSampleSize, InkScale(kSampleSize), false, &pen);
    // The group sits on the sample's own object, so fading it leaves the cell's name, icon and
    // badges as they are.
    cell->sample = drawer->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Image* icon = SceneWidgets::Icon(pen.lockItem, t, {-60, 100}, 50);
    cell->penName = MenuWidgets::Term("Name", t, {0.5f, 0.5f}, {0, -56}, {164, 44}, 26, pen.nameTerm);
    cell->penName->bold = false;
    GameObject* video = SceneWidgets::Rect("Equip", t, {0.5f, 0.5f}, {0, -104}, {150, 40});
    // The badge lies over the cell's button; with raycasts off, a press on its face goes through
    // to that button.
    SceneWidgets::Panel(*video, Palette::Coral(), 20, 4)->raycastTarget = false;
    SceneWidgets::Icon("UI/Chapter/video", video->transform(), {-50, 0}, 36);
    MenuWidgets::Term("Text", video->transform(), {0.5f, 0.5f}, {18, 0}, {96, 32}, 24, "UI_Unlock", Color::White());
    // Takes the same spot as the Equip badge and would cover it if both were shown. Both are
    // active when the cell is returned, and the cell gets a pointer to each for switching them.
    GameObject* inUse = SceneWidgets::Rect("InUse", t, {0.5f, 0.5f}, {0, -104}, {150, 40});
    SceneWidgets::Panel(*inUse, Palette::Green(), 20, 4)->raycastTarget = false;
    MenuWidgets::Term("Text", inUse->transform(), {0.5f, 0.5f}, {0, 0}, {130, 32}, 24, "UI_PenInUse", Color::White());
    cell->icon = icon;
    cell->thisButton = button;
    cell->equipButton = video;
    cell->useButton = inUse;
    cell->selectedImage = frame;
    return cell;
}

}  // namespace

PenUIManager* PenShopView::BuildPenShop(Transform& canvas, ListAutoDrawBasic& drawers, Actions actions) {
    GameObject* root = SceneWidgets::Stretched("PanelChangePen", canvas);
    root->AddComponent<engine::Image>()->color = Palette::Ink().WithAlpha(AnimatedPanel::kBackdropOpacity);
    auto* panel = root->AddComponent<PenUIManager>();
    // Answers false while the panel is destroyed or hidden, and true once it has called close.
    // Hiding the panel is left to the close action, which the close button shares; that is why the
    // action is copied here and not moved.
    BackKey::Register(*panel, BackKey::SidePanel, [shown = Ref<GameObject>(root), close = actions.close] {
        if (!shown || !shown->activeSelf()) return false;
        close();
        return true;
    });
    GameObject* card = SceneWidgets::Rect("Card", root->transform(), {0.5f, 0.5f}, {0, kCardY}, kCard);
    SceneWidgets::Panel(*card, Palette::Cream(), 64, 8);
    Transform& content = card->transform();
    MenuWidgets::Title("Title", content, {0, 735}, {560, 110}, 84, "UI_PenShop");
    MenuWidgets::RoundIconButton("Close", content, {0.5f, 0.5f}, {400, 745}, 130, Palette::Coral(), "UI/Ads/close",
                                 actions.close);
    Preview(content, drawers);
    const PenManager* pens = PenManager::instance();
    // Without a PenManager the grid stays empty. With more than 15 pens, those past the fifteenth
    // get no cell.
    const int cells = pens ? std::min<int>(static_cast<int>(pens->listPens.size()), kColumns * kRows) : 0;
    // Keeps the order of the manager's list, so the cell at position i belongs to the pen at
    // position i.
    for (int i = 0; i < cells; ++i) panel->listPens.push_back(Cell(content, i, *pens->listPens[i]));
    engine::Button* random = SceneWidgets::PillButton("UnlockRandom", content, {0.5f, 0.5f}, {0, -640}, {620, 160},
                                                      Palette::Green(), actions.unlockRandom);
    MenuWidgets::Term("Text", random->transform(), {0.5f, 0.5f}, {-70, 0}, {380, 80}, 52, "UI_PenUnlockRandom",
                      Color::White())->outlineWidth = 3;
    SceneWidgets::Icon("UI/coin", random->transform(), {175, 0}, 70);
    // The figure comes from the manager's constant, so the label follows a change of price.
    SceneWidgets::Label("Price", random->transform(), {0.5f, 0.5f}, {250, 0}, {90, 70}, 48, Color::White())->text =
        std::to_string(PenManager::kUnlockPrice);
    // Hidden last, once all the parts are in place and linked.
    root->SetActive(false);
    return panel;
}

PanelUnlockPen* PenShopView::BuildUnlockPen(Transform& canvas) {
    GameObject* root = SceneWidgets::Stretched("PanelUnlockPen", canvas);
    auto* panel = root->AddComponent<PanelUnlockPen>();
    // The dimmed view is a child so that it can be hidden while the root, which carries the panel
    // component, stays active.
    GameObject* view = SceneWidgets::Stretched("ShowPenUnlock", root->transform());
    view->AddComponent<engine::Image>()->color = Palette::Ink().WithAlpha(AnimatedPanel::kBackdropOpacity);
    // The two ports are bare position markers with nothing to draw. Sparkle and glow below use the
    // same heights, -330 and 250, so moving a port means moving its light too.
    GameObject* down = SceneWidgets::Rect("PortDown", view->transform(), {0.5f, 0.5f}, {0, -330}, {10, 10});
    GameObject* up = SceneWidgets::Rect("PortUp", view->transform(), {0.5f, 0.5f}, {0, 250}, {10, 10});
    engine::Image* glow = SceneWidgets::Icon("UI/Gifts/glow", view->transform(), {0, 250}, 640);
    engine::Image* sparkle = SceneWidgets::Icon("UI/Gifts/glow", view->transform(), {0, -330}, 560);
    GameObject* chestObject = SceneWidgets::Rect("Chest", view->transform(), {0.5f, 0.5f}, {0, 0}, {460, 400});
    auto* chest = chestObject->AddComponent<engine::SkeletonGraphic>();
    chest->skeletonDataAsset = "Skeletons/Panels/Chest";
    chest->startingAnimation = "idle";
    chest->startingLoop = true;
    GameObject* prize = SceneWidgets::Rect("Prize", view->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    engine::Image* icon = SceneWidgets::Icon("", prize->transform(), {0, 0}, 280);
    engine::Text* caption = MenuWidgets::Title("TitleUnlockPen", view->transform(), {0, 560}, {900, 110}, 76, "UI_PenUnlocked");
    panel->panleShowPenUnlock = view;
    panel->skeletonGraphic = chest;
    panel->iconPen = icon;
    panel->prize = prize;
    panel->portDown = down;
    panel->portUp = up;
    // The effect shares the upper port; no third marker is created.
    panel->portEffect = up;
    panel->effectOpen = &glow->gameObject();
    panel->effectClick = &sparkle->gameObject();
    panel->listImage = {icon};
    panel->listText = {caption};
    // The glow and the sparkle are switched off separately from the view, so showing the view does
    // not bring them up with it.
    glow->gameObject().SetActive(false);
    sparkle->gameObject().SetActive(false);
    view->SetActive(false);
    return panel;
}

}  // namespace scenes
