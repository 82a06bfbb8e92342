/*
 * Builds the main menu as one canvas of widgets and hands them to a MainMenuController, which the
 * buttons then call. The game-wide objects are renewed first, the canvas is scaled and laid out
 * next, and the widgets follow from back to front: background, top bar, title and modes, panels,
 * transitions. Later siblings lie over earlier ones, so the order of the calls is also the drawing
 * order. The helpers return the component that the controller or a fade needs, and some hand back
 * a second object through a reference argument. The last block of Build stores these pointers in
 * the controller's fields.
 */
#include "scenes/MainMenuScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/chapter/CounterText.h"
#include "game/chapter/LevelAnimationPopup.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/WorldMapPopup.h"
#include "game/core/CanvasScaleMainMenu.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/core/LoopBackGroundMain.h"
#include "game/core/MainMenuController.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/GetCountryCode.h"
#include "game/online/ListAutoDrawBasic.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"
#include "game/online/ChallengerUIManager.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/services/PanelLeaderboard.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "game/ui/FadeScene2.h"
#include "game/ui/FadeScene3.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/TransitionOverlays.h"
#include "scenes/ChapterIntroductionView.h"
#include "scenes/DemoDrawingView.h"
#include "scenes/LeaderboardView.h"
#include "scenes/MenuPanelsView.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneWidgets.h"
#include "scenes/PenShopView.h"
#include "scenes/ShopPanelsView.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;

// Goes into the name field's characterLimit. The text there has size 52, neither wraps nor
// shrinks, and gets a box 560 pixels wide, so a full name has 560 / 16 = 35 pixels per character
// on average. A higher limit calls for another look at that box.
constexpr int kNameLength = 16;
constexpr float kBackgroundSpeed = 60;  // reference pixels per second on each axis
constexpr int kBackgroundTilesOut = 3;  // tiles on each side of the middle one
// With its height of 230 the sketchbook spans -780 to -550 from the canvas centre. The notice
// under the Online button ends at -530, which leaves a gap of 20; move one and the other has to
// follow.
constexpr float kDemonstrationY = -665;
// The round buttons at the right of the top bar, counted from the right edge: on the narrowest
// menu canvas (966 reference pixels wide, at aspect 0.45) the third still keeps clear of the
// hint counter.
constexpr float kRoundButton = 124, kRoundButtonStep = 138;
// Gives the button's centre, relative to the bar's right edge: 0 gives -(62 + 6) = -68, 1 gives
// -206 and 2 gives -344. The step of 138 is 14 more than the diameter, which is the gap between
// neighbours. The left edge of the third button is at -344 - 62 = -406.
constexpr float RoundButtonX(int fromRight) { return -(kRoundButton / 2 + 6) - kRoundButtonStep * fromRight; }

// The button callbacks look the controller up when they run instead of capturing a pointer while
// the scene is built. Each caller checks the result, so a press without a controller does nothing.
MainMenuController* Menu() { return MainMenuController::instance(); }

// The handler and the Online result holder belong to the menu: each visit makes them anew, so
// the state reads MainMenu here and a later Online game finds an empty holder.
void RenewGameWideState() {
    // The offline choice has to be read before the handler is renewed, because it is the one value
    // carried over from the previous handler. On the first visit there is no previous handler, and
    // the flag starts as false.
    const GameHandler* previous = GameHandler::instance();
    const bool offline = previous && previous->useOfflineModel;
    GameBootstrap::GameWide<GameHandler>("GameHandler")->useOfflineModel = offline;
    GameBootstrap::GameWide<DataGamePlay>("DataGamePlay");
}

// A pattern of doodles that repeats every tile, so the endless scroll never shows its jump.
LoopBackGroundMain* Background(Transform& canvas) {
    // The 10 by 10 size is a placeholder. The real side of a tile comes from Stretch(), which is
    // called once the loop has its image, and the middle tile is resized to it before the others
    // are placed.
    GameObject* middle = SceneWidgets::Rect("BackgroundMain", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* image = middle->AddComponent<engine::Image>();
    image->sprite = "UI/Menu/pattern";
    image->raycastTarget = false;
    auto* loop = middle->AddComponent<LoopBackGroundMain>();
    loop->image = image;
    loop->speed = kBackgroundSpeed;
    const float tile = loop->Stretch();
    middle->transform().SetSizeDelta({tile, tile});
    for (int i = -kBackgroundTilesOut; i <= kBackgroundTilesOut; ++i) {
        for (int j = -kBackgroundTilesOut; j <= kBackgroundTilesOut; ++j) {
            // The middle object draws this tile itself. The others are its children, offset by
            // whole tiles, so moving the middle carries the entire pattern along and the edges
            // keep meeting; i = -3, for example, lies three tile widths to the left.
            if (i == 0 && j == 0) continue;
            GameObject* t = SceneWidgets::Rect("Tile", middle->transform(), {0.5f, 0.5f}, {i * tile, j * tile}, {tile, tile});
            auto* piece = t->AddComponent<engine::Image>();
            piece->sprite = image->sprite;
            piece->raycastTarget = false;
        }
    }
    return loop;
}

// The typed text and the placeholder share the same box, so the hint stands exactly where the name
// will appear. That box spans -320 to 240, and the pencil, 84 wide around 300, starts at 258, so a
// long name stops short of it.
engine::InputField* NameField(Transform& parent) {
    GameObject* root = SceneWidgets::Rect("PlayerName", parent, {0.5f, 1}, {0, -700}, {720, 130});
    SceneWidgets::Panel(*root, Color::White(), 65, 6);
    SceneWidgets::Icon("UI/Menu/pencil", root->transform(), {300, 0}, 84);
    auto* field = root->AddComponent<engine::InputField>();
    field->characterLimit = kNameLength;
    engine::Text* text = SceneWidgets::Label("Text", root->transform(), {0.5f, 0.5f}, {-40, 0}, {560, 90}, 52);
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->wrap = false;
    text->bestFit = false;
    field->textComponent = text;
    engine::Text* hint = MenuWidgets::Term("Placeholder", root->transform(), {0.5f, 0.5f}, {-40, 0}, {560, 90}, 48,
                                           "UI_YourName", Color::FromHex("#8C8799"));
    hint->alignment = engine::TextAnchor::MiddleLeft;
    field->placeholder = hint;
    // Makes one of the field's marks as a child of the text, anchored to its left edge, so that
    // positions along the line count from where the text begins. Each starts inactive, and the
    // selection and the underline also start with zero width. They take no touches, which leaves
    // those to the field.
    auto mark = [&](const std::string& name, Vec2 size, float y, Color color) {
        GameObject* object = SceneWidgets::Rect(name, text->transform(), {0, 0.5f}, {0, y}, size);
        auto* image = object->AddComponent<engine::Image>();
        image->color = color;
        image->raycastTarget = false;
        object->SetActive(false);
        return image;
    };
    // The selection is made before the caret, so it lies under it, and its alpha of 0.35 lets the
    // letters show through.
    field->selection = mark("Selection", {0, 72}, 0, Palette::Blue().WithAlpha(0.35f));
    field->compositionUnderline = mark("Composition", {0, 6}, -36, Palette::Ink());
    field->caret = mark("Caret", {6, 70}, 0, Palette::Ink());
    return field;
}

// The caption is a child of the button, so it moves and scales with it. It sits 100 to the right
// of the centre, and the caller adds the returned text to the cross-fade.
engine::Text* ModeCaption(engine::Button& button, const std::string& term) {
    engine::Text* caption = MenuWidgets::Term("Caption", button.transform(), {0.5f, 0.5f}, {100, 8}, {460, 120}, 84,
                                              term, Color::White());
    caption->outlineWidth = 5;
    caption->outlineColor = Palette::Ink();
    return caption;
}

// The backdrop, the spinner and the text start with alpha 0 and become the second set of the
// cross-fade, which brings them in. The root is inactive as well, so the panel must be activated
// before a fade of these graphics can be seen.
GameObject* LoadingPanel(Transform& canvas, FadeScene2& crossFade) {
    GameObject* root = SceneWidgets::Stretched("PanelLoading", canvas);
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = Palette::Sky().WithAlpha(0);
    GameObject* spinner = SceneWidgets::Rect("Spinner", root->transform(), {0.5f, 0.5f}, {0, 80}, {240, 240});
    auto* spin = spinner->AddComponent<engine::SkeletonGraphic>();
    spin->skeletonDataAsset = "Skeletons/Menu/Loading";
    spin->startingAnimation = "idle";
    spin->startingLoop = true;
    spin->color = Color::White().WithAlpha(0);
    engine::Text* text = MenuWidgets::Term("Text", root->transform(), {0.5f, 0.5f}, {0, -120}, {900, 90}, 60,
                                           "UI_FindingPlayers");
    text->color = text->color.WithAlpha(0);
    // This button is in none of the cross-fade's lists, so it does not start transparent as the
    // other parts do. It leads out of the wait through CancelLoading().
    MenuWidgets::CaptionButton("Back", root->transform(), {0.5f, 0}, {0, 360}, {360, 130}, Palette::Coral(), "UI_Home",
                               [] { if (auto* m = Menu()) m->CancelLoading(); });
    crossFade.listImage2 = {backdrop};
    crossFade.listText2 = {text};
    crossFade.listSkeleton2 = {spin};
    root->SetActive(false);
    return root;
}

// The menu's sketchbook: the chosen pen drawing sample after sample under "This is the <word>".
AutoDrawBasic* DemonstrationPanel(Transform& canvas, GameObject*& panel) {
    // Gives back two things: the drawer as the result and the panel through the reference, since
    // the controller keeps both. The caption spans -110 to 350 in a panel that reaches from -380
    // to 380, which leaves the left part for the drawing.
    panel = SceneWidgets::Rect("PanelAutoDraw", canvas, {0.5f, 0.5f}, {0, kDemonstrationY}, {760, 230});
    SceneWidgets::Panel(*panel, Color::White(), 40, 6)->raycastTarget = false;
    AutoDrawBasic* drawer = DemoDrawingView::Canvas("AutoDrawBasic", panel->transform(), {-250, 0}, 200, 40);
    engine::Text* caption = SceneWidgets::Label("Keyword", panel->transform(), {0.5f, 0.5f}, {120, 0}, {460, 190}, 52);
    drawer->keywordText = caption;
    return drawer;
}

}  // namespace

// The order of the steps matters: the handler is renewed before any widget exists, the canvas is
// laid out before the transitions are made, and the bulk of the controller's fields is filled at
// the end, when the objects they point to exist.
void MainMenuScene::Build() {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::Cream();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    RenewGameWideState();
    GameObject::Create("GetCountryCode")->AddComponent<GetCountryCode>();

    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* screenCanvas = canvasObject->AddComponent<engine::Canvas>();
    auto* scale = canvasObject->AddComponent<CanvasScaleMainMenu>();
    scale->canvasScale = screenCanvas;
    const int width = engine::Input::screenWidth(), height = engine::Input::screenHeight();
    // The aspect is width over height, for example 1080 / 1920 = 0.5625. The max keeps a height of
    // 0 from dividing by zero, and the casts keep the fraction that integer division would drop.
    screenCanvas->matchWidthOrHeight = scale->MatchFor(float(width) / float(std::max(height, 1)));
    // Laid out at once, so that the transitions are sized for this screen.
    screenCanvas->Layout(width, height);
    Transform& canvas = canvasObject->transform();
    LoopBackGroundMain* background = Background(canvas);
    auto* menu = canvasObject->AddComponent<MainMenuController>();
    menu->background = background;
    auto* crossFade = canvasObject->AddComponent<FadeScene2>();

    // Counters along the top, settings at the right.
    GameObject* bar = SceneWidgets::Rect("TopBar", canvas, {0.5f, 1}, {0, -75}, {0, 130});
    // Rect anchors the bar to one point, so the anchors are widened here to the whole top edge.
    // From then on the size's x is added to the canvas width: -40 leaves 20 free at each side, and
    // a canvas 966 wide gets a bar of 926.
    bar->transform().SetAnchors({0, 1}, {1, 1});
    bar->transform().SetSizeDelta({-40, 130});
    GameObject *coins = nullptr, *hints = nullptr;
    engine::Text* coinText = SceneWidgets::CounterPill("Coins", bar->transform(), SceneWidgets::kCoinPillX, "UI/coin", coins);
    coinText->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Coin;
    engine::Text* hintText = SceneWidgets::CounterPill("Hints", bar->transform(), SceneWidgets::kHintPillX, "UI/Chapter/bulb", hints);
    hintText->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Hint;
    SceneWidgets::PressableCounter(*hints, [] { if (auto* m = Menu()) m->OnHintCounterClick(); });
    engine::Button* pen = MenuWidgets::RoundIconButton("PenButton", bar->transform(), {1, 0.5f}, {RoundButtonX(1), 0}, kRoundButton,
                                                       Palette::Cream(), "UI/Menu/pencil", [] { if (auto* m = Menu()) m->ChangePen(); });
    engine::Button* leaderboard = MenuWidgets::RoundIconButton("LeaderboardButton", bar->transform(), {1, 0.5f}, {RoundButtonX(2), 0}, kRoundButton,
                                                               Palette::Yellow(), "UI/Menu/trophy",
                                                               [] { if (auto* m = Menu()) m->GetHightScore(); });
    engine::Button* settings = MenuWidgets::RoundIconButton("SettingButton", bar->transform(), {1, 0.5f}, {RoundButtonX(0), 0}, kRoundButton,
                                                            Color::White(), "UI/Menu/gear", [] { if (auto* m = Menu()) m->Setting(); });

    // The game's name and the player's.
    engine::Image* logo = SceneWidgets::Icon("UI/Menu/logo", canvas, {0, 0}, 260);
    logo->gameObject().SetName("Logo");
    // Icon and Title take no anchors, so both are re-anchored to the top edge and positioned again
    // afterwards. Logo, title and name field then span 200 to 460, 475 to 605 and 635 to 765 below
    // the top on any canvas height, while the mode buttons keep to the centre.
    logo->transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    logo->transform().SetAnchoredPosition({0, -330});
    engine::Text* title = MenuWidgets::Title("Title", canvas, {0, 0}, {960, 130}, 110, "UI_GameTitle");
    title->transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    title->transform().SetAnchoredPosition({0, -540});
    engine::InputField* name = NameField(canvas);

    // The two modes.
    engine::SkeletonGraphic *classicLook = nullptr, *onlineLook = nullptr;
    engine::Button* classic = MenuWidgets::SkeletonButton("ButtonClassic", canvas, {0.5f, 0.5f}, {0, 10}, {760, 280},
                                                          "Skeletons/Menu/ButtonClassic", classicLook,
                                                          [] { if (auto* m = Menu()) m->PlaySceneChapter(); });
    // SkeletonButton has filled classicLook by now, so its animation can be set. The Online button
    // gets none here; its graphic goes to the controller as buttonStartOnline.
    classicLook->startingAnimation = "idle_classic";
    classicLook->startingLoop = true;
    engine::Text* classicCaption = ModeCaption(*classic, "UI_ChapterMode");
    engine::Button* online = MenuWidgets::SkeletonButton("ButtonOnline", canvas, {0.5f, 0.5f}, {0, -300}, {760, 280},
                                                         "Skeletons/Menu/ButtonOnline", onlineLook,
                                                         [] { if (auto* m = Menu()) m->Play(); });
    engine::Text* onlineCaption = ModeCaption(*online, "UI_OnlineMode");
    engine::Text* lock = MenuWidgets::Term("TextLockOnline", canvas, {0.5f, 0.5f}, {0, -490}, {900, 80}, 48, "UI_OnlineLocked");
    // Where the lock's notice was, once Online mode is open: the last game's score.
    engine::Text* challenger = SceneWidgets::Label("TextChallenger", canvas, {0.5f, 0.5f}, {0, -490}, {900, 80}, 48);
    challenger->gameObject().AddComponent<ChallengerUIManager>()->challengerText = challenger;

    GameObject* loading = LoadingPanel(canvas, *crossFade);
    // The first set holds what gives way to the loading panel, and LoadingPanel has already filled
    // the second. A new graphic on the menu that should fade with the rest must be added to the
    // list of its kind.
    crossFade->listImage1 = {logo};
    crossFade->listText1 = {title, classicCaption, onlineCaption, lock, challenger};
    crossFade->listSkeleton1 = {classicLook, onlineLook};

    // The sketchbook belongs to the menu itself: every panel opens over it.
    GameObject* demonstration = nullptr;
    AutoDrawBasic* demonstrationDrawer = DemonstrationPanel(canvas, demonstration);

    PanelSetting* panelSetting = MenuPanelsView::BuildSettings(canvas);
    PanelRate* panelRate = MenuPanelsView::BuildRatePrompt(canvas);
    PanelUnlockOnline* unlock = MenuPanelsView::BuildUnlockOnline(canvas);
    PanelLeaderboard* leaderboardPanel = LeaderboardView::BuildLeaderboard(canvas);
    PanelBuyHint* hintShop = ShopPanelsView::BuildHintShop(canvas);
    // The shop panel does not call the menu itself; its video offer and its closing reach the game
    // through these two callbacks. The offer goes straight to the handler, with one hint as the
    // amount.
    hintShop->onVideoOffer = [] { if (GameHandler* handler = GameHandler::instance()) handler->UpHint(1); };
    hintShop->onCloseRequest = [] { if (auto* m = Menu()) m->CloseBuyHint(); };
    PanelMoreController* moreHint = ShopPanelsView::BuildMoreHint(canvas, [] { if (auto* m = Menu()) m->OnHintButtonClick(); });
    ListAutoDrawBasic* drawers = DemoDrawingView::ChosenPenDrawers();
    // The sketchbook's drawer joins the list before the pen shop receives it, so the shop finds it
    // there even if it goes through the list while it is being built.
    drawers->autoDrawBasics.push_back(demonstrationDrawer);
    PenUIManager* penShop = PenShopView::BuildPenShop(
        canvas, *drawers, {[] { if (PenManager* pens = PenManager::instance()) pens->UnlockRandomPen(); },
                 [] { if (auto* m = Menu()) m->CloseChangePen(); }});
    PenShopView::BuildUnlockPen(canvas);

    // The chapter introduction needs the chapter's records; the picture they make stays hidden.
    GameObject* unseenPicture = GameObject::Create("ChapterPicture");
    unseenPicture->SetActive(false);
    GameObject::Create("LoadLevel")->AddComponent<LoadLevel>()->parent = unseenPicture;
    LevelAnimationPopup* introduction = ChapterIntroductionView::BuildIntroduction(canvas);
    // BuildIntroduction must have set worldMapPopup, as it is followed here without a check.
    introduction->worldMapPopup->loadSceneChapter = [] { if (auto* m = Menu()) m->LoadSceneClassic(); };

    SceneWidgets::FlyInCanvas();

    // Transitions last, so that they lie over everything: the menu opens from behind the
    // curtain, and a mode's scene loads behind a closing one.
    auto* opening = TransitionOverlays::Curtain<FadeScene5>(canvas, true);
    auto* closing = TransitionOverlays::Curtain<FadeScene3>(canvas, false);
    auto* roundCover = TransitionOverlays::RoundCover(canvas, false);
    // The introduction opens, over its night sky, the curtain that the Journey button closed.
    introduction->onMenuEntry = [curtain = Ref<FadeScene3>(closing), sky = introduction->backdrop] {
        if (sky) sky->SetActive(true);
        if (curtain) curtain->EndFadeScene(nullptr);
    };

    // The controller has existed since the canvas was made, but apart from background its fields
    // stay unset until this block. Code that runs earlier in Build must not count on them.
    menu->playerNameField = name;
    menu->items = {coinText, hintText};
    menu->buttonStartClassic = classicLook;
    menu->buttonStartOnline = onlineLook;
    menu->textLockOnline = &lock->gameObject();
    menu->textChallenger = &challenger->gameObject();
    // One group for the controls of the bare menu, in which texts such as the lock's notice stand
    // beside real buttons. A control added to the menu has to be listed here to be treated with
    // the others.
    menu->buttonControls = {Ref<GameObject>(&classic->gameObject()), Ref<GameObject>(&online->gameObject()),
                            Ref<GameObject>(&settings->gameObject()), Ref<GameObject>(&pen->gameObject()),
                            Ref<GameObject>(&leaderboard->gameObject()), Ref<GameObject>(&name->gameObject()),
                            Ref<GameObject>(&lock->gameObject()), Ref<GameObject>(&challenger->gameObject())};
    menu->panelAutoDraw = demonstration;
    menu->autoDrawBasic = demonstrationDrawer;
    menu->panelLoading = loading;
    menu->panelSetting = panelSetting;
    menu->panelRate = panelRate;
    // This panel is no child of the rate prompt but a sibling on the canvas; BuildRatePrompt makes
    // both and links them.
    menu->panelThanksForRate = panelRate->panelThanksForRate;
    menu->panelUnlockOnline = unlock;
    menu->panelLeaderboard = leaderboardPanel;
    menu->panelBuyHint = hintShop;
    menu->panelMoreHint = moreHint;
    menu->panelChangePen = &penShop->gameObject();
    menu->coinFlyTargetObject = coins;
    menu->coinFlyTargetText = coinText;
    menu->hintFlyTargetObject = hints;
    menu->hintFlyTargetText = hintText;
    menu->coinObj = coins;
    // Takes the pill's first child to be its icon. If CounterPill put something else in front,
    // this would pick up the wrong image or none.
    menu->coinImage = coins->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    // The field numbers do not follow the class numbers: fadeScreen1 holds a FadeScene5. The
    // closing curtain is shared with the introduction, which opens it again through onMenuEntry.
    menu->fadeScreen1 = opening;
    menu->fadeScreen2 = crossFade;
    menu->fadeScreen3 = closing;
    menu->fadeScreen6 = roundCover;
    menu->panelLevelAnimationPopup = introduction;
}

}  // namespace scenes
