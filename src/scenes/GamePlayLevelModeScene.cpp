#include "scenes/GamePlayLevelModeScene.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/economy/PenEquippedNotice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterScreenFit.h"
#include "game/chapter/CounterText.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/HintAnimation.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/PanelHint.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopup.h"
#include "game/core/GameHandler.h"
#include "game/core/GameState.h"
#include "game/core/MenuNavigation.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/DrawingBoard.h"
#include "game/economy/FlyViewManager.h"
#include "game/services/PanelNoInternet.h"
#include "game/ui/TransitionOverlays.h"
#include "game/chapter/MenuLevelMode.h"
#include "scenes/ChapterIntroductionView.h"
#include "scenes/LevelListView.h"
#include "scenes/TutorialView.h"
#include "scenes/MenuPanelsView.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneWidgets.h"
#include "scenes/WinPopupView.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// Where the picture sits on the reference screen: the upper half, between the counters and the
// board, with a little sky around its frame.
constexpr float kPictureY = 4.07f;
constexpr float kPictureScale = 0.78f;
// The frame's height in world units at scale 1, and the room for it on the reference screen:
// from the counters' bottom edge down to the board's top.
constexpr float kFrameHeight = 10.2f, kPictureRoom = 8.55f;
// The board's controls, from the bottom middle of the canvas: inside the board's dashed edge.
constexpr float kControlsY = 165, kControlsX = 390, kSkipX = 190;
// The word banner and the running comment at the top of the board, from the canvas bottom.
constexpr float kWordBannerY = 865, kResultY = 760;
constexpr engine::Vec2 kBottomMiddle{0.5f, 0};

GameChapterController* Controller() { return GameChapterController::instance(); }

// The chapter screen's own effects, by their place in the list.
constexpr std::string_view kChapterEffects = "Effects/ChapterScreen.json";
constexpr int kWinFountain = 0, kLevelUpClaim = 1, kHappySparkles = 2;

// The hint counter shown over the win popup, exactly over the screen's own: the player sees the
// hints the reward panels gave once they close. Its bulb pops in and then sways.
GameObject* BuildHintObject(Transform& popup) {
    GameObject* overlay = SceneWidgets::Stretched("HintObject", popup);
    GameObject* pill = nullptr;
    engine::Text* count =
        SceneWidgets::CounterPill("Hints", SceneWidgets::TopBar(overlay->transform())->transform(), SceneWidgets::kHintPillX,
                                  "UI/Chapter/bulb", pill);
    pill->transform().GetChild(0)->gameObject().SetActive(false);  // the animated bulb stands in for the icon
    count->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Hint;
    GameObject* bulb = SceneWidgets::Rect("Bulb", pill->transform(), {0.5f, 0.5f}, {-78, 0}, {78, 78});
    auto* graphic = bulb->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "UI/Chapter/HintBulb";
    bulb->AddComponent<HintAnimation>()->skeletonGraphic = graphic;
    overlay->SetActive(false);
    return overlay;
}

GameObject* Effect(const std::string& name, Color a, Color b, bool loop, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = loop;
    particles->duration = loop ? 1.f : 0.6f;
    particles->rateOverTime = loop ? 60.f : 0.f;
    if (!loop) particles->bursts = {{0, 40}};
    particles->shape = engine::ParticleSystem::Shape::Circle;
    particles->radius = loop ? 0.2f : 0.5f;
    particles->startSpeed = loop ? engine::ParticleSystem::Range{0.3f, 0.8f} : engine::ParticleSystem::Range{2.f, 4.f};
    particles->startLifetime = {0.4f, 0.8f};
    particles->startSize = {0.15f, 0.35f};
    particles->startColorA = a;
    particles->startColorB = b;
    particles->texture = "star";
    particles->simulateInWorldSpace = true;
    particles->sortingOrder = sortingOrder;
    return object;
}

}  // namespace

void GamePlayLevelModeScene::Build() {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::Sky();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    if (GameHandler* handler = GameHandler::instance()) handler->currentState = GameState::ChapterMode;

    // The picture: a frame in the upper half, the objects under "Picture".
    GameObject* frame = GameObject::Create("PictureFrame");
    frame->transform().SetPosition({0, kPictureY, 0});
    frame->transform().SetLocalScale({kPictureScale, kPictureScale, 1});
    auto* frameSprite = frame->AddComponent<engine::SpriteRenderer>();
    frameSprite->sprite = "UI/Chapter/picture_frame";
    frameSprite->sortingOrder = -20;
    GameObject* picture = GameObject::Create("Picture");
    picture->transform().SetPosition({0, kPictureY, 0});
    picture->transform().SetLocalScale({kPictureScale, kPictureScale, 1});

    auto* loader = GameObject::Create("LoadLevel")->AddComponent<LoadLevel>();
    loader->parent = picture;
    GameObject::Create("LevelManager")->AddComponent<LevelMode::LevelManager>();

    // The board below, on a sheet of paper.
    GameObject* paper = GameObject::Create("BoardPaper");
    paper->transform().SetPosition({0, -4.8f, 0});
    auto* paperSprite = paper->AddComponent<engine::SpriteRenderer>();
    paperSprite->sprite = "UI/Chapter/board_paper";
    paperSprite->sortingOrder = -20;
    LineCreator* board = BuildDrawingBoard(nullptr);

    GameObject* view = Effect("ParticleView", Palette::Yellow(), Color::White(), true, 300);
    GameObject* complete = Effect("ParticleComplete", Palette::Yellow(), Palette::Coral(), false, 300);
    GameObject* restingPlace = GameObject::Create("PosDefaultParticle");
    restingPlace->transform().SetPosition({0, -2.f, 0});
    view->transform().SetPosition(restingPlace->transform().position());
    view->SetActive(false);
    complete->SetActive(false);

    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* screenCanvas = canvasObject->AddComponent<engine::Canvas>();
    screenCanvas->keepReferenceWhole = true;
    auto* fit = camera->gameObject().AddComponent<ChapterScreenFit>();
    fit->camera = camera;
    fit->picture = {engine::Ref<GameObject>(frame), engine::Ref<GameObject>(picture)};
    fit->pictureY = kPictureY;
    fit->pictureScale = kPictureScale;
    fit->pictureHeight = kFrameHeight * kPictureScale;
    fit->pictureRoom = kPictureRoom;
    fit->Fit();
    // Laid out at once, so that the transitions are sized for this screen.
    screenCanvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    Transform& canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<GameChapterController>();

    // Top bar: coins, hints, level.
    GameObject* bar = SceneWidgets::TopBar(canvas);
    GameObject* coins = nullptr;
    GameObject* hints = nullptr;
    engine::Text* coinText = SceneWidgets::CounterPill("Coins", bar->transform(), SceneWidgets::kCoinPillX, "UI/coin", coins);
    coinText->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Coin;
    engine::Text* items = SceneWidgets::CounterPill("Hints", bar->transform(), SceneWidgets::kHintPillX, "UI/Chapter/bulb", hints);
    GameObject* levelPill = SceneWidgets::Rect("LevelLabel", bar->transform(), {1, 0.5f}, {-150, 0}, {280, 92});
    SceneWidgets::Panel(*levelPill, Palette::Yellow(), 46, 5);
    engine::Text* showLevel = SceneWidgets::Label("Text", levelPill->transform(), {0.5f, 0.5f}, {0, 0}, {250, 70}, 46);
    MenuWidgets::RoundIconButton("HomeButton", bar->transform(), {0, 0.5f}, {560, 0}, 120, Palette::Cream(), "UI/Menu/home", [] {
        if (auto* c = Controller()) c->BackToMenu([] { MenuNavigation::ReturnToMainMenu(); });
    });

    // The word to draw, at the top of the board.
    GameObject* wordBanner = SceneWidgets::Rect("WordBanner", canvas, kBottomMiddle, {0, kWordBannerY}, {760, 120});
    SceneWidgets::Panel(*wordBanner, Palette::Cream(), 60, 6);
    engine::Text* caption = SceneWidgets::Label("DrawTittle", wordBanner->transform(), {0.5f, 0.5f}, {-200, 0}, {300, 70}, 40);
    caption->text = engine::Localization::GetTranslation("UI_DrawThis");
    engine::Text* keyword = SceneWidgets::Label("Keyword", wordBanner->transform(), {0.5f, 0.5f}, {120, 0}, {420, 90}, 64, Palette::Coral());
    engine::Text* result = SceneWidgets::Label("Result", canvas, kBottomMiddle, {0, kResultY}, {900, 70}, 40);
    result->bold = false;

    // Controls along the bottom of the board.
    engine::Button* clear = SceneWidgets::RoundButton("ClearButton", canvas, kBottomMiddle, {-kControlsX, kControlsY}, Color::White(), "UI/Chapter/eraser",
                [] { if (auto* c = Controller()) c->ClearClickButon(); });
    SceneWidgets::RoundButton("SkipButton", canvas, kBottomMiddle, {kSkipX, kControlsY}, Palette::Green(), "UI/Chapter/skip",
                [] { if (auto* c = Controller()) c->SkipLevel(); });
    engine::Button* hint = SceneWidgets::RoundButton("HintButton", canvas, kBottomMiddle, {kControlsX, kControlsY}, Palette::Yellow(), "UI/Chapter/bulb",
                                       [] { if (auto* c = Controller()) c->Hint(); });
    GameObject* badge = SceneWidgets::Rect("Badge", hint->transform(), {1, 1}, {-20, -20}, {70, 70});
    SceneWidgets::Panel(*badge, Palette::Coral(), 35, 4);
    engine::Text* hintNumber = SceneWidgets::Label("Count", badge->transform(), {0.5f, 0.5f}, {0, 0}, {56, 50}, 36, Color::White());
    engine::Button* hintByAds = SceneWidgets::RoundButton("HintByAdsButton", canvas, kBottomMiddle, {kControlsX, kControlsY}, Palette::Yellow(),
                                            "UI/Chapter/video", [] { if (auto* c = Controller()) c->HintByAds(); });

    // The hint panel, hidden until a hint is taken.
    GameObject* panelRoot = SceneWidgets::Rect("PanelHint", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    panelRoot->transform().SetAnchors({0, 0}, {1, 1});
    panelRoot->transform().SetSizeDelta({0, 0});
    auto* backdrop = panelRoot->AddComponent<engine::Image>();
    backdrop->color = Palette::Ink().WithAlpha(0);
    GameObject* card = SceneWidgets::Rect("Card", panelRoot->transform(), {0.5f, 0.5f}, {0, 0}, {820, 900});
    auto* cardGraphic = card->AddComponent<engine::SkeletonGraphic>();
    cardGraphic->skeletonDataAsset = "UI/HintPanel/HintPanel";
    auto* panel = panelRoot->AddComponent<PanelHint>();
    panel->skeletonGraphic = cardGraphic;
    panel->background = backdrop;
    engine::Image* hintImage = SceneWidgets::Icon("", panelRoot->transform(), {0, 0}, 540);
    hintImage->color = Color::White().WithAlpha(0);
    engine::Text* hintTitle = SceneWidgets::Label("Title", panelRoot->transform(), {0.5f, 0.5f}, {0, 365}, {360, 70}, 48);
    hintTitle->text = engine::Localization::GetTranslation("UI_Hint");
    hintTitle->color = Palette::Ink().WithAlpha(0);
    // Astride the card's bottom edge, under the hint picture.
    GameObject* close = SceneWidgets::Rect("Close", panelRoot->transform(), {0.5f, 0.5f}, {0, -440}, {320, 130});
    SceneWidgets::Panel(*close, Palette::Coral(), 65, 5);
    engine::Text* closeText = SceneWidgets::Label("Text", close->transform(), {0.5f, 0.5f}, {0, 0}, {260, 70}, 44, Color::White());
    closeText->text = engine::Localization::GetTranslation("UI_Close");
    close->AddComponent<engine::Button>()->onClick.AddListener([panel = engine::Ref<PanelHint>(panel)] {
        if (panel) panel->OnClose();
    });
    panel->listImage = {hintImage};
    panel->listText = {hintTitle};
    panelRoot->SetActive(false);

    // The no-network notice: a dim over the screen, the card popping in.
    GameObject* noInternet = SceneWidgets::Stretched("PanelNoInternet", canvas);
    auto* noInternetPanel = noInternet->AddComponent<PanelNoInternet>();
    auto* dim = noInternet->AddComponent<engine::Image>();
    dim->color = Palette::Ink().WithAlpha(0);
    noInternetPanel->dim = dim;
    GameObject* noInternetCard = SceneWidgets::Rect("Card", noInternet->transform(), {0.5f, 0.5f}, {0, 0}, {820, 600});
    auto* noInternetGraphic = noInternetCard->AddComponent<engine::SkeletonGraphic>();
    noInternetGraphic->skeletonDataAsset = "UI/NoInternet/NoInternet";
    noInternetPanel->skeletonGraphic = noInternetGraphic;
    engine::Text* noInternetText =
        SceneWidgets::Label("Text", noInternetCard->transform(), {0.5f, 0.5f}, {0, -60}, {720, 120}, 48);
    noInternetText->text = engine::Localization::GetTranslation("UI_NoNetwork");
    GameObject* ok = SceneWidgets::Rect("Ok", noInternetCard->transform(), {0.5f, 0.5f}, {0, -190}, {300, 130});
    engine::Image* okFill = SceneWidgets::Panel(*ok, Palette::Green(), 65, 5);
    engine::Text* okText = SceneWidgets::Label("Text", ok->transform(), {0.5f, 0.5f}, {0, 0}, {260, 80}, 48);
    okText->text = engine::Localization::GetTranslation("UI_Ok");
    ok->AddComponent<engine::Button>()->onClick.AddListener(
        [panelRef = engine::Ref<PanelNoInternet>(noInternetPanel)] { if (panelRef) panelRef->OnClickLine(); });
    noInternetPanel->listImage = {okFill};
    noInternetPanel->listText = {noInternetText, okText};
    for (engine::Graphic* graphic : std::initializer_list<engine::Graphic*>{okFill, noInternetText, okText})
        graphic->color = graphic->color.WithAlpha(0);
    noInternet->SetActive(false);

    TutorialView::Build(canvas, clear->transform(), hint->transform());

    GameObject* flyLayer = GameObject::Create("FlyInLayer");
    flyLayer->AddComponent<FlyViewManager>()->FlyObjParent(&flyLayer->transform());

    // The card that shows a pen a gift has put in the player's hand, over the reward panels.
    PenEquippedNotice::Create(canvas);
    MenuPanelsView::BuildRatePrompt(canvas);

    // Transitions last, so that they lie over everything.
    auto* roundCover = TransitionOverlays::RoundCover(canvas, false);
    auto* sideWipe = TransitionOverlays::SideWipe(canvas, false);
    WinPopup* winPopup = WinPopupView::Build(canvas);
    GameObject* winCelebration =
        SceneWidgets::HiddenEffect(kChapterEffects, kWinFountain, winPopup->transform(), {0, -760, 0});
    GameObject* rewardEffects = SceneWidgets::Stretched("RewardEffects", canvas);
    winPopup->resultGameMode->particleLevelUp =
        SceneWidgets::HiddenEffect(kChapterEffects, kLevelUpClaim, rewardEffects->transform(), {0, 0, 0});
    GameObject* overlay = BuildHintObject(winPopup->transform());
    MenuLevelMode* menu = LevelListView::Build(canvas, bar->transform(), winPopup);
    ChapterIntroductionView::Build(canvas, *menu);
    auto* curtain = TransitionOverlays::Curtain<FadeScene5>(canvas, true);
    menu->fadeScene5 = curtain;
    menu->canvasScaler = fit;
    winPopup->resultGameMode->fadeScene5 = curtain;

    controller->parent = picture;
    controller->particlePrefabView = view;
    controller->particlePrefabComplete = complete;
    controller->posDefaultParticle = restingPlace;
    controller->hint = hint;
    controller->hintByAds = hintByAds;
    controller->hintImage = hintImage;
    controller->drawTittleText = wordBanner;
    controller->result = result;
    controller->keyword = keyword;
    controller->hintNumber = hintNumber;
    controller->items = items;
    controller->showLevel = showLevel;
    controller->panelNoInternet = noInternet;
    controller->panelHint = panel;
    controller->fadeScene5 = curtain;
    controller->fadeScreen7 = sideWipe;
    controller->fadeScene6 = roundCover;
    controller->drawBoard = &board->gameObject();
    controller->coinFlyTargetObject = coins;
    controller->coinFlyTargetText = coinText;
    controller->hintFlyTargetObject = hints;
    controller->hintFlyTargetText = items;
    controller->coinObj = coins;
    controller->coinImage = coins->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    controller->particleWin = winCelebration;
    controller->happySparkles = SceneWidgets::HiddenEffect(kChapterEffects, kHappySparkles, canvas, {0, 0, 0});
    if (controller->happySparkles) controller->happySparkles->transform().SetPosition(picture->transform().position());
    controller->hintObject = overlay;
}

}  // namespace scenes
