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
#include "engine/render/RenderGroup.h"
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
#include "game/services/PanelNoInternet.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/economy/PenUIManager.h"
#include "game/ui/TransitionOverlays.h"
#include "game/chapter/MenuLevelMode.h"
#include "scenes/ChapterIntroductionView.h"
#include "scenes/LevelListView.h"
#include "scenes/TutorialView.h"
#include "scenes/MenuPanelsView.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PlayScreenParts.h"
#include "scenes/SceneWidgets.h"
#include "scenes/DemoDrawingView.h"
#include "scenes/PenShopView.h"
#include "scenes/ShopPanelsView.h"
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
// The room for the picture on the reference screen: from the counters' bottom edge down to the
// board's top.
constexpr float kPictureRoom = 8.55f;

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

}  // namespace

void GamePlayLevelModeScene::Build() {
    auto world = PlayScreenParts::PictureAndBoard(kPictureY, kPictureScale);
    GameObject* picture = world.picture;
    // The level's picture is drawn as one composed picture (software renderer): its background
    // and props, which stay as they are; the characters and the sad and happy layers above
    // them change at the win, where the stars come in under them.
    picture->AddComponent<engine::RenderGroup>()->ComposeBelow(GameChapterController::kHappyStarsOrder);
    LineCreator* board = world.board;
    if (GameHandler* handler = GameHandler::instance()) handler->currentState = GameState::ChapterMode;

    auto* loader = GameObject::Create("LoadLevel")->AddComponent<LoadLevel>();
    loader->parent = picture;
    GameObject::Create("LevelManager")->AddComponent<LevelMode::LevelManager>();

    GameObject* view = PlayScreenParts::Effect("ParticleView", Palette::Yellow(), Color::White(), true, 300);
    GameObject* complete = PlayScreenParts::Effect("ParticleComplete", Palette::Yellow(), Palette::Coral(), false, 300);
    GameObject* restingPlace = GameObject::Create("PosDefaultParticle");
    restingPlace->transform().SetPosition({0, -2.f, 0});
    view->transform().SetPosition(restingPlace->transform().position());
    view->SetActive(false);
    complete->SetActive(false);

    GameObject* canvasObject = PlayScreenParts::FittedCanvas(world, kPictureY, kPictureScale, kPictureRoom);
    Transform& canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<GameChapterController>();

    // Top bar: coins, hints, level.
    GameObject* bar = SceneWidgets::TopBar(canvas);
    GameObject* coins = nullptr;
    GameObject* hints = nullptr;
    engine::Text* coinText = SceneWidgets::CounterPill("Coins", bar->transform(), SceneWidgets::kCoinPillX, "UI/coin", coins);
    coinText->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Coin;
    engine::Text* items = SceneWidgets::CounterPill("Hints", bar->transform(), SceneWidgets::kHintPillX, "UI/Chapter/bulb", hints);
    SceneWidgets::PressableCounter(*hints, [] { if (auto* c = Controller()) c->OnHintCounterClick(); });
    GameObject* levelPill = SceneWidgets::Rect("LevelLabel", bar->transform(), {1, 0.5f}, {-150, 0}, {280, 92});
    SceneWidgets::Panel(*levelPill, Palette::Yellow(), 46, 5);
    engine::Text* showLevel = SceneWidgets::Label("Text", levelPill->transform(), {0.5f, 0.5f}, {0, 0}, {250, 70}, 46);
    MenuWidgets::RoundIconButton("HomeButton", bar->transform(), {0, 0.5f}, {560, 0}, 120, Palette::Cream(), "UI/Menu/home", [] {
        if (auto* c = Controller()) c->BackToMenu([] { MenuNavigation::ReturnToMainMenu(); });
    });

    // The word to draw, at the top of the board, and the controls along its bottom.
    const auto [wordBanner, caption, keyword, result] = PlayScreenParts::WordBanner(canvas);
    const auto controls = PlayScreenParts::BoardControls(
        canvas, Palette::Green(), [] { if (auto* c = Controller()) c->ClearClickButon(); },
        [] { if (auto* c = Controller()) c->SkipLevel(); }, [] { if (auto* c = Controller()) c->Hint(); },
        [] { if (auto* c = Controller()) c->HintByAds(); });

    PlayScreenParts::PenButton(canvas, [] { if (auto* c = Controller()) c->OnChangePenButtonClick(); });

    // The hint panel, hidden until a hint is taken, and the no-network notice.
    const auto [panel, hintImage] = PlayScreenParts::HintPanel(canvas);
    GameObject* noInternet = PlayScreenParts::NoInternetPanel(canvas);

    TutorialView::Build(canvas, controls.clear->transform(), controls.hint->transform());

    SceneWidgets::FlyInCanvas();

    // The hint shop and the more-hints notice that leads into it.
    PanelBuyHint* hintShop = ShopPanelsView::BuildHintShop(canvas);
    hintShop->onVideoOffer = [] { if (auto* c = Controller()) c->UpHintGameMode(1); };
    hintShop->onCloseRequest = [] { if (auto* c = Controller()) c->CloseBuyHint(); };
    PanelMoreController* moreHint = ShopPanelsView::BuildMoreHint(canvas, [] { if (auto* c = Controller()) c->OnHintButtonClick(); });

    // The pen panel, and the reveal of a pen bought for coins over it.
    PenUIManager* penShop = PenShopView::BuildPenShop(
        canvas, *DemoDrawingView::ChosenPenDrawers(), {[] { if (auto* c = Controller()) c->UnlockRandomPenGameMode(); },
                 [] { if (auto* c = Controller()) c->CloseChangePen(); }});
    PenShopView::BuildUnlockPen(canvas);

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
    menu->canvasScaler = world.fit;
    winPopup->resultGameMode->fadeScene5 = curtain;

    controller->parent = picture;
    controller->particlePrefabView = view;
    controller->particlePrefabComplete = complete;
    controller->posDefaultParticle = restingPlace;
    controller->hint = controls.hint;
    controller->hintByAds = controls.hintByAds;
    controller->hintImage = hintImage;
    controller->drawTittleText = wordBanner;
    controller->result = result;
    controller->keyword = keyword;
    controller->hintNumber = controls.hintNumber;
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
    controller->panelBuyHint = hintShop;
    controller->panelChangePen = &penShop->gameObject();
    controller->panelMoreHint = moreHint;
}

}  // namespace scenes
