#include "scenes/GameOverScene.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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
constexpr std::array<float, GameOverController::kRankedPlaces> kRowY = {255, 85, -85, -255};
constexpr std::array<Color (*)(), GameOverController::kRankedPlaces> kPlaceColor = {
    &Palette::Gold, &Palette::Sky, &Palette::Coral, &Palette::Green};

void TableRow(std::size_t place, Transform& table, GameOverController& controller) {
    GameObject* row = SceneWidgets::Rect("Row" + std::to_string(place + 1), table, kMiddle, {0, kRowY[place]},
                                         {kRowWidth, kRowHeight});
    SceneWidgets::Panel(*row, Color::White(), 34, 5);
    GameObject* highlight = SceneWidgets::Stretched("PlayerMark", row->transform());
    SceneWidgets::Panel(*highlight, Palette::Yellow(), 34, 5);
    GameObject* badge = SceneWidgets::Rect("Place", row->transform(), {0, 0.5f}, {80, 0}, {100, 100});
    SceneWidgets::Panel(*badge, kPlaceColor[place](), 50, 5);
    SceneWidgets::Label("Number", badge->transform(), kMiddle, {0, 0}, {90, 80}, 56, Color::White())->text =
        std::to_string(place + 1);
    engine::Image* flag = SceneWidgets::Icon("", row->transform(), {-250, 0}, 84);
    flag->gameObject().SetName("Flag");
    engine::Text* name = SceneWidgets::Label("Name", row->transform(), kMiddle, {20, 0}, {420, 80}, 44);
    engine::Text* score = SceneWidgets::Label("Score", row->transform(), kMiddle, {340, 0}, {140, 90}, 60, Palette::Coral());
    controller.nenPlayer.emplace_back(highlight);
    controller.listFlag.emplace_back(flag);
    controller.listName.emplace_back(name);
    controller.listScore.emplace_back(score);
}

}  // namespace

void GameOverScene::Build() {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::Sky();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* screenCanvas = canvasObject->AddComponent<engine::Canvas>();
    screenCanvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    Transform& canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<GameOverController>();

    MenuWidgets::Title("Title", canvas, {0, 700}, {900, 140}, 96, "GAMEOVER_TITLE");
    SceneWidgets::Icon("UI/WinPopup/trophy", canvas, {0, 520}, 180)->gameObject().SetName("Trophy");

    GameObject* table = SceneWidgets::Rect("Ranking", canvas, kMiddle, {0, 0}, {920, 720});
    SceneWidgets::Panel(*table, Palette::Cream(), 44, 7);
    for (std::size_t place = 0; place < GameOverController::kRankedPlaces; ++place)
        TableRow(place, table->transform(), *controller);

    controller->level = SceneWidgets::Label("Level", canvas, kMiddle, {-370, -430}, {220, 80}, 44);
    controller->exp = SceneWidgets::ProgressBar("ExperienceBar", canvas, kMiddle, {60, -430}, {640, 64}, Palette::Blue());
    GameObject* earned = SceneWidgets::Rect("CoinEarned", canvas, kMiddle, {0, -560}, {700, 100});
    SceneWidgets::Icon("UI/coin", earned->transform(), {-300, 0}, 80)->gameObject().SetName("Coin");
    controller->coinEarned = SceneWidgets::Label("Text", earned->transform(), kMiddle, {40, 0}, {560, 90}, 52);

    MenuWidgets::CaptionButton("BackToMenu", canvas, kMiddle, {0, -740}, {560, 150}, Palette::Green(), "GAMEOVER_BACK",
                               [] { if (auto* c = GameOverController::instance()) c->BackToMenu(); });

    controller->fadeScene5 = TransitionOverlays::Curtain<FadeScene5>(canvas, true);
}

}  // namespace scenes
