/*
 * Assembles the results screen of an online game in code. Build creates the camera, event system
 * and canvas, then puts a GameOverController on the canvas, and the helper functions fill that
 * controller's fields with the widgets they make. The controller must therefore exist before any
 * helper runs. Buttons find it again through its instance when they are clicked.
 */
#include "scenes/GameOverScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/chapter/CounterText.h"
#include "game/economy/CoinX4Animation.h"
#include "game/economy/PanelLevelUp.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/economy/PenEquippedNotice.h"
#include "game/economy/PopupWinCoin.h"
#include "game/online/GameOverController.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/TransitionOverlays.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kRowWidth = 860, kRowHeight = 150;
// The Online game that offers the surprise box: the third, once the player knows the mode.
constexpr std::int32_t kSurpriseBoxGame = 3;
// The level-up gift's burst, shared with the chapter screen's.
constexpr std::string_view kRewardEffects = "Effects/ChapterScreen.json";
constexpr int kLevelUpClaim = 1;
// Row centres from the table's middle, first place on top. They lie 170 apart, so rows 150 high
// leave gaps of 20, and the outer edge at 255 + 75 = 330 stays within the table's half height of
// 360.
constexpr std::array<float, GameOverController::kRankedPlaces> kRowY = {255, 85, -85, -255};
// Holds functions rather than colours; each is called when its row is built. The order follows the
// places, so first place is gold.
constexpr std::array<Color (*)(), GameOverController::kRankedPlaces> kPlaceColor = {
    &Palette::Gold, &Palette::Sky, &Palette::Coral, &Palette::Green};

// Appends one entry to each of the controller's four lists, so a place's index is the same in all
// of them. That holds only if rows are built once each, in ascending order from 0.
void TableRow(std::size_t place, Transform& table, GameOverController& controller) {
    GameObject* row = SceneWidgets::Rect("Row" + std::to_string(place + 1), table, kMiddle, {0, kRowY[place]},
                                         {kRowWidth, kRowHeight});
    SceneWidgets::Panel(*row, Color::White(), 34, 5);
    GameObject* highlight = SceneWidgets::Stretched("PlayerMark", row->transform());
    SceneWidgets::Panel(*highlight, Palette::Yellow(), 34, 5);
    // Anchored to the row's left edge, unlike the other columns: its centre is at -430 + 80 =
    // -350, so it ends at -300, just before the flag's left edge at -250 - 42 = -292.
    GameObject* badge = SceneWidgets::Rect("Place", row->transform(), {0, 0.5f}, {80, 0}, {100, 100});
    SceneWidgets::Panel(*badge, kPlaceColor[place](), 50, 5);
    SceneWidgets::Label("Number", badge->transform(), kMiddle, {0, 0}, {90, 80}, 56, Color::White())->text =
        std::to_string(place + 1);
    engine::Image* flag = SceneWidgets::Icon("", row->transform(), {-250, 0}, 84);
    flag->gameObject().SetName("Flag");
    // Measured from the row's middle, the name spans -190 to 230 and the score 270 to 410, inside
    // the row's edge at 430. Widening one means shifting the other.
    engine::Text* name = SceneWidgets::Label("Name", row->transform(), kMiddle, {20, 0}, {420, 80}, 44);
    engine::Text* score = SceneWidgets::Label("Score", row->transform(), kMiddle, {340, 0}, {140, 90}, 60, Palette::Coral());
    controller.nenPlayer.emplace_back(highlight);
    controller.listFlag.emplace_back(flag);
    controller.listName.emplace_back(name);
    controller.listScore.emplace_back(score);
}

// The coin and hint counters along the top; the earned coins land on the coin counter, which
// counts up with them.
void Counters(Transform& canvas, GameOverController& controller) {
    GameObject* bar = SceneWidgets::TopBar(canvas);
    GameObject* coins = nullptr;
    // CounterPill hands the pill's object back through its last argument, so coins is null until
    // this call and usable after it.
    engine::Text* coinValue = SceneWidgets::CounterPill("Coins", bar->transform(), SceneWidgets::kCoinPillX, "UI/coin", coins);
    auto* counter = coins->AddComponent<PopupWinCoin>();
    counter->coinText = coinValue;
    controller.coinCounter = counter;
    // The pill that counts is also the place the coins fly to, which keeps the landing and the
    // counting together when it is moved.
    controller.coinFlyTarget = coins;
    GameObject* hints = nullptr;
    engine::Text* hintValue =
        SceneWidgets::CounterPill("Hints", bar->transform(), SceneWidgets::kHintPillX, "UI/FlyIn/hint", hints);
    // This counter is given its kind of total and nothing else; the controller keeps no pointer to
    // it, unlike the coin counter.
    hintValue->gameObject().AddComponent<CounterText>()->total = CounterText::Total::Hint;
}

void Titles(Transform& canvas, GameOverController& controller) {
    engine::Text* results = MenuWidgets::Title("Title", canvas, {0, 700}, {900, 140}, 96, "GAMEOVER_TITLE");
    // Both titles take the same place, so only one may be active. The plain results title is the
    // default, and the controller gets both to swap them.
    engine::Text* won = MenuWidgets::Title("TitleWon", canvas, {0, 700}, {900, 140}, 96, "GAMEOVER_YOU_WON");
    won->gameObject().SetActive(false);
    controller.titleResults = &results->gameObject();
    controller.titleWon = &won->gameObject();
    SceneWidgets::Icon("UI/WinPopup/trophy", canvas, {0, 550}, 130)->gameObject().SetName("Trophy");
}

// The level, the experience bar the experience icons fly into, and the earned coins.
void Earnings(Transform& canvas, GameOverController& controller) {
    controller.level = SceneWidgets::Label("Level", canvas, kMiddle, {-370, -305}, {220, 80}, 44);
    // The level label ends at -370 + 110 = -260, exactly where the bar begins: 60 - 320 = -260.
    controller.exp = SceneWidgets::ProgressBar("ExperienceBar", canvas, kMiddle, {60, -305}, {640, 64}, Palette::Blue());
    controller.experienceFlyTarget = &controller.exp->gameObject();
    // Spans -480 to 120, which leaves 20 units to the X4 button, whose left edge is at 310 - 170 =
    // 140 on the same height.
    GameObject* earned = SceneWidgets::Rect("CoinEarned", canvas, kMiddle, {-180, -470}, {600, 100});
    SceneWidgets::Icon("UI/coin", earned->transform(), {-250, 0}, 80)->gameObject().SetName("Coin");
    controller.coinEarned = SceneWidgets::Label("Text", earned->transform(), kMiddle, {50, 0}, {480, 90}, 50);
}

// The coins video's button: a pile of coins with a "x4" bubble that wiggles for attention.
void CoinX4Button(Transform& canvas, GameOverController& controller) {
    engine::Button* button = SceneWidgets::PillButton("CoinX4", canvas, kMiddle, {310, -470}, {340, 140}, Palette::Coral(),
                                                      [] { if (auto* c = GameOverController::instance()) c->OnCoinX4Click(); });
    SceneWidgets::Icon("UI/Gifts/video_mark", button->transform(), {125, 38}, 60)->gameObject().SetName("VideoMark");
    MenuWidgets::Term("Text", button->transform(), kMiddle, {55, -8}, {200, 80}, 42, "GAMEOVER_X4_COINS", Color::White());
    // Holder for all that wiggles. The skeleton, the sparkle and the bubble text sit under it,
    // while the caption and the video mark stay still on the button.
    GameObject* look = SceneWidgets::Rect("Attention", button->transform(), kMiddle, {-100, -10}, {10, 10});
    auto* graphic = look->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "Skeletons/GameOver/CoinX4";
    // Asset and initialisation come before the two followers below are tied to bones of this
    // skeleton; keep that order.
    graphic->Initialize(false);
    engine::Image* sparkle = SceneWidgets::Icon("UI/Gifts/sparkle", look->transform(), {0, 0}, 50);
    // Decoration must not catch the tap meant for the button below it; the same goes for the
    // bubble's text.
    sparkle->raycastTarget = false;
    auto* follower = sparkle->gameObject().AddComponent<engine::BoneFollower>();
    follower->skeletonGraphic = graphic;
    follower->followRotation = false;
    follower->SetBone("bone2");
    // The empty holder follows the bone and the label sits inside it at {27, 34}. Setting that
    // offset on the holder itself would be lost as the follower moves it.
    GameObject* bubbleText = SceneWidgets::Rect("Bubble", look->transform(), kMiddle, {0, 0}, {10, 10});
    engine::Text* x4 = SceneWidgets::Label("Text", bubbleText->transform(), kMiddle, {27, 34}, {90, 56}, 38, Color::White());
    x4->text = "x4";
    x4->raycastTarget = false;
    auto* bubble = bubbleText->AddComponent<engine::BoneFollower>();
    bubble->skeletonGraphic = graphic;
    // The text follows the bubble's position but does not turn with it, so it stays upright.
    bubble->followRotation = false;
    bubble->SetBone("dialog");
    auto* attention = look->AddComponent<CoinX4Animation>();
    attention->skeletonAnimation = graphic;
    // Only the sparkle's follower is handed over; the bubble keeps following its own bone.
    attention->boneFollower = follower;
    controller.coinX4Button = &button->gameObject();
}

}  // namespace

void GameOverScene::Build() {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::Sky();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* screenCanvas = canvasObject->AddComponent<engine::Canvas>();
    screenCanvas->keepReferenceWhole = true;
    // Lays the canvas out for the current screen size before any widget is placed on it.
    screenCanvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    Transform& canvas = canvasObject->transform();
    // Added ahead of the widgets because every helper below writes into it.
    auto* controller = canvasObject->AddComponent<GameOverController>();
    controller->timeOfSupriseBox = kSurpriseBoxGame;

    Counters(canvas, *controller);
    Titles(canvas, *controller);
    GameObject* table = SceneWidgets::Rect("Ranking", canvas, kMiddle, {0, 110}, {920, 720});
    SceneWidgets::Panel(*table, Palette::Cream(), 44, 7);
    // Ascending order matters here: TableRow appends, so this loop decides which list index
    // belongs to which place.
    for (std::size_t place = 0; place < GameOverController::kRankedPlaces; ++place)
        TableRow(place, table->transform(), *controller);
    Earnings(canvas, *controller);
    CoinX4Button(canvas, *controller);
    MenuWidgets::CaptionButton("BackToMenu", canvas, kMiddle, {0, -650}, {560, 150}, Palette::Green(), "GAMEOVER_BACK",
                               [] { if (auto* c = GameOverController::instance()) c->BackToMenu(); });

    // The reward panels over the screen, the gift's burst and the "New pen!" card over them.
    controller->parentCreatePanel = SceneWidgets::Stretched("Panels", canvas);
    // Templates are made without a parent; the Panels object above is the controller's place for
    // the panels created from them.
    controller->panelSupriseBox = PanelSupriseBox::MakeTemplate();
    controller->panelLevelUp = PanelLevelUp::MakeTemplate();
    GameObject* rewardEffects = SceneWidgets::Stretched("RewardEffects", canvas);
    // Handed over hidden, so it shows nothing until the controller plays it.
    controller->particleLevelUp = SceneWidgets::HiddenEffect(kRewardEffects, kLevelUpClaim, rewardEffects->transform(), {0, 0, 0});
    PenEquippedNotice::Create(canvas);

    // The earned coins and experience fly over the screen, on a canvas of their own.
    SceneWidgets::FlyInCanvas();

    // Made after all the other widgets of this canvas, as the curtain has to cover them.
    controller->fadeScene5 = TransitionOverlays::Curtain<FadeScene5>(canvas, true);
}

}  // namespace scenes
