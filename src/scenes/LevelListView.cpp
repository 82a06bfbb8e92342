/*
 * Builds the level list: a full-screen popup with a sideways strip of chapter cards, arrows to
 * page through it, a home button, and the button on the top bar that opens it. The cards are not
 * placed here; BuildCard becomes a template that ListLevelPopup receives as its prefab. Presses go
 * to the component concerned through a Ref, and scrolling is reported to the popup. MenuLevelMode
 * ties the parts together and is returned, so that the caller can add the curtain and the canvas
 * fit.
 */
#include "scenes/LevelListView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Localization.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterItemView.h"
#include "game/chapter/ChapterModeScroller.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelItemView.h"
#include "game/chapter/ListLevelPopup.h"
#include "game/chapter/MenuLevelMode.h"
#include "game/chapter/WinPopup.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using W = SceneWidgets;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kCardSize{960, 1380};
constexpr Vec2 kFrameSize{860, 700};
// The chapter animation is authored 1080 x 1000.
constexpr float kAnimationScale = 0.76f;
constexpr float kLevelButtonSize = 150;
// A step of 172 with buttons of 150 leaves gaps of 22. Five columns reach from -419 to 419, inside
// the 900-unit grid.
constexpr float kLevelButtonStep = 172;
// How far beyond the screen's edges a card still counts as in view.
constexpr float kBandHalfWidth = 1080;

void BuildLevelButton(ChapterItemView& card, Transform& grid, int index) {
    // Five columns and two rows, filled from the left: index 7 is column 2, row 1, so "Level8"
    // sits at x = 0, y = -95. Column 2 is the middle one, hence the subtraction of 2 below.
    const int column = index % 5, row = index / 5;
    GameObject* cell = W::Rect("Level" + std::to_string(index + 1), grid, kMiddle,
                               {kLevelButtonStep * (static_cast<float>(column) - 2), row == 0 ? 95.f : -95.f},
                               {kLevelButtonSize, kLevelButtonSize});
    // Fully transparent: it gives the cell a surface that takes presses, while the skeleton below
    // does the drawing.
    auto* hit = cell->AddComponent<engine::Image>();
    hit->color = Color::White().WithAlpha(0);
    auto* view = cell->AddComponent<LevelItemView>();
    GameObject* graphicObject = W::Rect("Button", cell->transform(), kMiddle, {0, 0}, {kLevelButtonSize, kLevelButtonSize});
    auto* graphic = graphicObject->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "Skeletons/LevelList/LevelButton";
    // Called after the asset is named, since the skeleton is set up from it.
    graphic->Initialize(true);
    view->skeletonGraphic = graphic;
    view->levelIdText = W::Label("Number", cell->transform(), kMiddle, {0, 6}, {110, 80}, 60);
    GameObject* tick = &W::Icon("UI/LevelList/tick", cell->transform(), {52, 52}, 64)->gameObject();
    tick->SetName("Tick");
    view->tickObj = tick;
    engine::Ref<LevelItemView> ref(view);
    cell->AddComponent<engine::Button>()->onClick.AddListener([ref] { if (ref) ref->OnLevelButtonClick(); });
    // Appended in level order, so entry i belongs to the button numbered i + 1 on the card.
    card.levelsItemView.emplace_back(view);
}

// Run through a template to make a card. It sets up what chapters have in common; the texts and
// the animation's asset are left open here because they depend on the chapter.
void BuildCard(GameObject& root) {
    root.transform().SetSizeDelta(kCardSize);
    auto* card = root.AddComponent<ChapterItemView>();
    GameObject* panel = W::Rect("Panel", root.transform(), kMiddle, {0, 0}, kCardSize);
    W::Panel(*panel, Palette::Cream(), 56, 7);
    card->chapterNumberText = W::Label("ChapterNumber", panel->transform(), {0.5f, 1}, {0, -70}, {700, 60}, 40, Palette::Coral());
    card->chapterNameText = W::Label("ChapterName", panel->transform(), {0.5f, 1}, {0, -140}, {800, 90}, 72);

    // Holds the costly parts, the animation and the ten buttons, under one object that can be
    // switched off for a card out of view. The chapter's number and name hang on the panel
    // instead, so they stay.
    GameObject* heavy = W::Stretched("Content", panel->transform());
    card->optimizeContainer = heavy;
    GameObject* frame = W::Rect("AnimationFrame", heavy->transform(), {0.5f, 1}, {0, -570}, kFrameSize);
    W::Panel(*frame, Palette::Sky(), 40, 7);
    // At 0.76 the 1080 x 1000 animation measures about 821 x 760. The frame is 860 x 700, so the
    // mask cuts off the 60 units of extra height.
    frame->AddComponent<engine::RectMask2D>();
    GameObject* animation = W::Rect("ChapterAnimation", frame->transform(), kMiddle, {0, 0}, {10, 10});
    auto* skeleton = animation->AddComponent<engine::SkeletonGraphic>();
    skeleton->scale = kAnimationScale;
    card->skeletonGraphic = skeleton;
    GameObject* grid = W::Rect("Levels", heavy->transform(), {0.5f, 0}, {0, 240}, {900, 380});
    // The layout holds ten at most: index 10 would get row 2, which falls in the same place as row
    // 1 and would cover index 5.
    for (int i = 0; i < 10; ++i) BuildLevelButton(*card, grid->transform(), i);
}

void BuildListButton(Transform& topBar, MenuLevelMode& menu) {
    engine::Ref<MenuLevelMode> ref(&menu);
    GameObject* button = W::Rect("ListLevelButton", topBar, {0, 0.5f}, {685, 0}, {120, 120});
    W::Panel(*button, Color::White(), 60, 5);
    W::Icon("UI/LevelList/list", button->transform(), {0, 0}, 76);
    button->AddComponent<engine::Button>()->onClick.AddListener([ref] { if (ref) ref->OnListLevelButtonClick(); });
}

ChapterModeScroller* BuildPager(GameObject& root, engine::ScrollRect& scroll) {
    // The pager needs the finished ScrollRect, so it is built after the strip. It sits on the
    // popup's root, and the arrows are children of that root, so they stay put while the cards
    // move.
    auto* pager = root.AddComponent<ChapterModeScroller>();
    pager->scrollRect = &scroll;
    engine::Ref<ChapterModeScroller> ref(pager);
    auto* left = W::RoundButton("LeftButton", root.transform(), {0, 0.5f}, {90, -40}, Color::White(), "UI/LevelList/arrow_left",
                                [ref] { if (ref) ref->OnLeftButtonClick(); });
    auto* right = W::RoundButton("RightButton", root.transform(), {1, 0.5f}, {-90, -40}, Color::White(),
                                 "UI/LevelList/arrow_right", [ref] { if (ref) ref->OnRightButtonClick(); });
    // Replaces the size RoundButton gave them.
    left->transform().SetSizeDelta({130, 130});
    right->transform().SetSizeDelta({130, 130});
    pager->leftButton = &left->gameObject();
    pager->rightbutton = &right->gameObject();
    return pager;
}

ListLevelPopup* BuildPopup(Transform& canvas) {
    GameObject* root = W::Stretched("ListLevelPopup", canvas);
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = Palette::Sky();
    auto* popup = root->AddComponent<ListLevelPopup>();
    engine::Ref<ListLevelPopup> ref(popup);

    engine::Text* title = W::Label("Title", root->transform(), {0.5f, 1}, {0, -95}, {600, 90}, 70);
    title->text = engine::Localization::GetTranslation("UI_LevelList");
    auto* home = W::RoundButton("HomeButton", root->transform(), {0, 1}, {105, -95}, Palette::Yellow(), "UI/LevelList/home",
                                [ref] { if (ref) ref->OnHomeButtonClick(); });
    home->transform().SetSizeDelta({140, 140});

    GameObject* view = W::Stretched("ChapterScroll", root->transform());
    view->SetTag("ScrollRectTag");
    // On a stretched rectangle this takes 200 off the height, and the shift by -100 below puts the
    // whole gap at the top, clear of the title. The bottom edge stays at the screen's edge.
    view->transform().SetSizeDelta({0, -200});
    view->transform().SetAnchoredPosition({0, -100});
    // Transparent, so that drags starting between the cards are caught as well.
    auto* viewHit = view->AddComponent<engine::Image>();
    viewHit->color = Color::White().WithAlpha(0);
    view->AddComponent<engine::RectMask2D>();
    GameObject* strip = W::Rect("ChapterContainer", view->transform(), {0, 0.5f}, {0, 0}, {1080, kCardSize.y});
    // With anchor and pivot both on the left edge, a wider strip grows to the right and its first
    // card keeps its place. The starting width of 1080 is one page.
    strip->transform().SetPivot({0, 0.5f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = strip;
    scroll->vertical = false;

    // Markers on the root, not the strip, so they stand still while cards scroll past. On a screen
    // 1080 wide the edges are at -540 and 540, so the band reaches 540 further on either side.
    GameObject* leftEdge = W::Rect("LeftPivot", root->transform(), kMiddle, {-kBandHalfWidth, 0}, {10, 10});
    GameObject* rightEdge = W::Rect("RightPivot", root->transform(), kMiddle, {kBandHalfWidth, 0}, {10, 10});
    popup->LeftPivot = leftEdge;
    popup->rightPivot = rightEdge;
    popup->chapterContainer = strip;
    popup->chapterScrollRect = scroll;
    popup->chapterPrefab = engine::Template::Make("ChapterItem", BuildCard);
    popup->chapterPrefabWidth = ListLevelPopup::kReferenceWidth;
    popup->scroller = BuildPager(*root, *scroll);
    // Connected after the popup's fields are set, so that a scroll event cannot reach it half
    // built.
    scroll->onValueChanged.AddListener([ref](Vec2) { if (ref) ref->OnValueChanged(); });
    return popup;
}

}  // namespace

// The canvas takes the popup and the top bar takes the button, so the bar must exist before this
// call. The returned menu still lacks its fadeScene5 and canvasScaler, which the caller sets.
MenuLevelMode* LevelListView::Build(Transform& canvas, Transform& topBar, WinPopup* winPopup) {
    GameObject* holder = GameObject::Create("MenuLevelMode", &canvas);
    auto* menu = holder->AddComponent<MenuLevelMode>();
    menu->listLevelPopup = BuildPopup(canvas);
    menu->winPopup = winPopup;
    BuildListButton(topBar, *menu);
    return menu;
}

}  // namespace scenes
