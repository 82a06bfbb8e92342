/*
 * Assembles the online round: the world picture and board first, then one canvas with the entries,
 * clock, word, controls, hint panel, popups and curtain. The helpers create widgets and store
 * pointers to them in the game's components, which is how those components reach what they must
 * update. Each boss's Users object is shared between UsersController, which lists it, and the
 * AutoDraw on that boss's card. Buttons of the screen find GameController when they are pressed,
 * while the popups' buttons hold a Ref to their own popup. The order of building matters, because
 * later children of the canvas are drawn over earlier ones.
 */
#include "scenes/GamePlayScene.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterScreenFit.h"
#include "game/chapter/PanelHint.h"
#include "game/core/GameHandler.h"
#include "game/core/GameState.h"
#include "game/drawing/DrawingBoard.h"
#include "game/drawing/LineCreator.h"
#include "game/online/AutoDraw.h"
#include "game/online/GameController.h"
#include "game/online/LevelManager.h"
#include "game/online/LoadData.h"
#include "game/online/PopupTimeUp.h"
#include "game/online/PopupYouWon.h"
#include "game/online/TimeUp.h"
#include "game/online/UsersController.h"
#include "game/sound/SoundController.h"
#include "game/ui/TransitionOverlays.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PlayScreenParts.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// The picture, smaller than in Chapter mode: between the entries and the board.
constexpr float kPictureY = 2.55f;
constexpr float kPictureScale = 0.48f;
constexpr float kPictureRoom = 4.9f;
// The entries' row, from the top middle of the canvas.
constexpr float kEntriesY = -300, kEntryWidth = 255, kEntryHeight = 290;
// Slot 0 is the player and slots 1 to 3 are the bosses. The centres are 260 apart and a card is
// 255 wide, so neighbours have a gap of 5; changing the width means changing these too.
constexpr std::array<float, 4> kEntryX = {-390, -130, 130, 390};
// A boss canvas (160 x 160 units) as shown on the card.
constexpr float kBossCanvasScale = 1.1f;
// Anchors are fractions of the parent with y growing upwards, so offsets down from the top middle
// are negative, as kEntriesY is.
constexpr Vec2 kTopMiddle{0.5f, 1}, kMiddle{0.5f, 0.5f};

// Looked up at each press instead of being captured, and tested for null by the handlers, so a
// press without a controller does nothing.
GameController* Controller() { return GameController::instance(); }

// One card of the entries' row: flag and name along the top, the returned area below.
GameObject* EntryCard(const std::string& name, Transform& canvas, float x, Color fill, Users& entry) {
    // The card's centre is the origin for its children. The area spans y from -126 to 70 and the
    // flag starts at 80, so the two stay 10 units apart inside a card that reaches from -145 to
    // 145.
    GameObject* card = SceneWidgets::Rect(name, canvas, kTopMiddle, {x, kEntriesY}, {kEntryWidth, kEntryHeight});
    SceneWidgets::Panel(*card, fill, 30, 6);
    // Icon takes a picture and no object name, so the name is given afterwards.
    entry.flagImage = SceneWidgets::Icon("", card->transform(), {-82, 112}, 64);
    entry.flagImage->gameObject().SetName("Flag");
    entry.nameText = SceneWidgets::Label("Name", card->transform(), kMiddle, {32, 112}, {170, 48}, 30);
    GameObject* area = SceneWidgets::Rect("Area", card->transform(), kMiddle, {0, -28}, {196, 196});
    SceneWidgets::Panel(*area, Color::White(), 22, 4);
    return area;
}

// Expects the card itself, not the inner area. Centred at {96, -118} with a side of 84, the badge
// reaches x = 138 and y = -160, past the card's 127.5 and -145, so it hangs over the lower right
// corner.
void ScoreBadge(Transform& card, Users& entry) {
    GameObject* badge = SceneWidgets::Rect("Score", card, kMiddle, {96, -118}, {84, 84});
    SceneWidgets::Panel(*badge, Palette::Coral(), 42, 5);
    entry.scoreText = SceneWidgets::Label("Value", badge->transform(), kMiddle, {0, 0}, {70, 56}, 44, Color::White());
}

// A boss's card with its drawer on the canvas inside.
AutoDraw* BossCard(int index, Transform& canvas, const std::shared_ptr<Users>& boss) {
    // The index must be 0 to 2: slot 0 of kEntryX belongs to the player, so index 2 gives "Boss3"
    // at kEntryX[3] = 390, and index 3 would read past the array.
    GameObject* area = EntryCard("Boss" + std::to_string(index + 1), canvas, kEntryX[static_cast<size_t>(index + 1)],
                                 Palette::Cream(), *boss);
    // EntryCard returns the area, whose direct parent is the card. The badge becomes the card's
    // child after the area, so it is drawn over the boss's lines.
    ScoreBadge(area->transform().parent()->gameObject().transform(), *boss);
    GameObject* box = SceneWidgets::Rect("BossCanvas", area->transform(), kMiddle, {0, 0},
                                         {AutoDraw::kCanvasSide, AutoDraw::kCanvasSide});
    // 160 units scaled by 1.1 make 176, which leaves a margin of 10 on each side of the 196-unit
    // area.
    box->transform().SetLocalScale({kBossCanvasScale, kBossCanvasScale, 1});
    // The drawer's origin is the canvas's lower left corner.
    GameObject* origin = SceneWidgets::Rect("Lines", box->transform(), {0, 0}, {0, 0}, {0, 0});
    auto* drawer = box->AddComponent<AutoDraw>();
    // The same Users object that listBoss holds, not a copy, so the drawer and UsersController see
    // each other's changes to it.
    drawer->thisBoss = boss;
    drawer->parent = origin;
    // Divided by the box's scale because that scale multiplies the line again: 40 / 1.1 is about
    // 36.4, which shows as 40. If the scale changes, the visible line width stays the same.
    drawer->widthOnCanvas = 40 / kBossCanvasScale;
    if (GameHandler* handler = GameHandler::instance()) drawer->lineRenderer = handler->linePrefab;
    return drawer;
}

// The player draws on the big board, so this card's area holds a caption and a large score instead
// of a canvas. The score goes into the same scoreText field that ScoreBadge fills for a boss, so
// both kinds of entry can be updated alike.
void PlayerCard(Transform& canvas, Users& player) {
    GameObject* area = EntryCard("Player", canvas, kEntryX[0], Palette::Yellow(), player);
    SceneWidgets::Label("Caption", area->transform(), kMiddle, {0, 56}, {180, 50}, 34)->text =
        engine::Localization::GetTranslation("UI_You");
    player.scoreText = SceneWidgets::Label("Score", area->transform(), kMiddle, {0, -22}, {180, 120}, 110, Palette::Coral());
}

// The clock along the top: the home button, the clock's icon, its bar and the seconds left.
TimeUp* Clock(Transform& canvas) {
    GameObject* bar = SceneWidgets::TopBar(canvas);
    MenuWidgets::RoundIconButton("HomeButton", bar->transform(), {0, 0.5f}, {70, 0}, 130, Palette::Cream(), "UI/Menu/home",
                                 [] { if (auto* c = Controller()) c->Back(); });
    // Added before the icon is made, because the icon's picture is read from the component's
    // iconTime.
    auto* clock = bar->AddComponent<TimeUp>();
    clock->iconSlider = SceneWidgets::Icon(clock->iconTime, bar->transform(), {-320, 0}, 104);
    clock->iconSlider->gameObject().SetName("ClockIcon");
    auto* slider = SceneWidgets::ProgressBar("TimeBar", bar->transform(), {0, 0.5f}, {660, 0}, {700, 60}, Palette::Green());
    // The bar starts full, and setting it this way does not call the slider's listeners.
    slider->SetValueWithoutNotify(1);
    clock->slider = slider;
    clock->timeText = SceneWidgets::Label("Seconds", slider->transform(), kMiddle, {0, 0}, {200, 54}, 40);
    return clock;
}

// A popup of time up over the whole canvas: its card (with the icon) on a skeleton of its own,
// and the title, a line and the button riding on the card's bone.
template <class Popup>
Popup* EndPopup(const std::string& name, Transform& panel, const std::string& skeleton, const std::string& title,
                const std::string& line, Color fill) {
    // Popup can be any component that offers Continue(), skeletonGraphic and listText. The root
    // starts inactive and so does its parent panel, so both have to be activated before a popup is
    // seen.
    GameObject* root = SceneWidgets::Stretched(name, panel);
    auto* popup = root->AddComponent<Popup>();
    GameObject* cardObject = SceneWidgets::Rect("Card", root->transform(), kMiddle, {0, 60}, {860, 760});
    auto* card = cardObject->AddComponent<engine::SkeletonGraphic>();
    card->skeletonDataAsset = skeleton;
    // Has the same place and size as the card, so offsets on it match the card's. It comes after
    // the card among the root's children, which keeps the text and button in front.
    GameObject* content = SceneWidgets::Rect("Content", root->transform(), kMiddle, {0, 60}, {860, 760});
    auto* follower = content->AddComponent<engine::BoneFollower>();
    follower->skeletonGraphic = card;
    // Must match a bone name in the skeleton passed in; both popup skeletons need one called this.
    // Rotation is not followed, so the text stays level when the bone turns.
    follower->boneName = "card";
    follower->followRotation = false;
    Transform& on = content->transform();
    engine::Text* titleText = SceneWidgets::Label("Title", on, kMiddle, {0, -40}, {760, 110}, 84, fill);
    titleText->text = engine::Localization::GetTranslation(title);
    engine::Text* lineText = SceneWidgets::Label("Line", on, kMiddle, {0, -140}, {760, 80}, 40);
    lineText->text = engine::Localization::GetTranslation(line);
    lineText->bold = false;
    engine::Button* next = MenuWidgets::CaptionButton("Continue", on, kMiddle, {0, -270}, {420, 130}, Palette::Green(),
                                                      "UI_Continue", {});
    // The button is built without an action because its handler needs this Ref. It is tested on
    // each press, so the handler does not rely on a raw pointer to the popup.
    engine::Ref<Popup> self(popup);
    next->onClick.AddListener([self] { if (self) self->Continue(); });
    popup->skeletonGraphic = card;
    popup->listText = {titleText, lineText};
    root->SetActive(false);
    return popup;
}

}  // namespace

// GameHandler, LoadData and SoundController may be absent: their steps are then skipped and the
// screen is still built. GameController is created early but gets its widgets at the end, when
// they all exist.
void GamePlayScene::Build() {
    auto world = PlayScreenParts::PictureAndBoard(kPictureY, kPictureScale);
    if (GameHandler* handler = GameHandler::instance()) handler->currentState = GameState::OnlineMode;
    // A game started without the menu's loading screen reads the bots' drawings here.
    if (LoadData* data = LoadData::instance()) data->LoadDataAutoDraw();

    GameObject* particle = PlayScreenParts::Effect("ParticleView", Palette::Yellow(), Color::White(), true, 300);
    GameObject* particleItem = PlayScreenParts::Effect("ParticleComplete", Palette::Yellow(), Palette::Coral(), false, 300);
    particle->transform().SetPosition({0, -2.f, 0});
    particle->SetActive(false);
    particleItem->SetActive(false);

    // Must be given the same position and scale as PictureAndBoard above, or the canvas would be
    // fitted to a picture that stands elsewhere.
    GameObject* canvasObject = PlayScreenParts::FittedCanvas(world, kPictureY, kPictureScale, kPictureRoom);
    Transform& canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<GameController>();

    // The online LevelManager, not the LevelMode::LevelManager of Chapter mode. It sits on the
    // canvas object together with GameController and UsersController.
    auto* words = canvasObject->AddComponent<LevelManager>();
    words->parent = world.picture;
    words->particle = particle;
    words->particleItem = particleItem;

    // The entries: the player, then the three bosses with their canvases.
    auto* users = canvasObject->AddComponent<UsersController>();
    // Filled before the cards are built, since BossCard dereferences its entry and stores widget
    // pointers in it. The player's entry is not made here: UsersController must already have it
    // when the component is added.
    users->listBoss = {std::make_shared<Users>(), std::make_shared<Users>(), std::make_shared<Users>()};
    PlayerCard(canvas, *users->player);
    // The returned drawer need not be kept, as it lives on as a component of its BossCanvas
    // object.
    for (int i = 0; i < 3; ++i) BossCard(i, canvas, users->listBoss[static_cast<size_t>(i)]);
    Clock(canvas);

    // The word to draw, at the top of the board; the success comment takes its place.
    const auto [wordBanner, draw, keyword, result] = PlayScreenParts::WordBanner(canvas);
    // A child of the banner, so it can show only while the banner itself is active.
    engine::Text* complete = SceneWidgets::Label("Complete", wordBanner->transform(), kMiddle, {0, 0}, {720, 96}, 48, Palette::Green());
    complete->gameObject().SetActive(false);

    // The controls; the skip button fills up green while the skip waits.
    const auto controls = PlayScreenParts::BoardControls(
        canvas, Palette::Cream(), [] { if (auto* c = Controller()) c->ClearClickButon(); },
        [] { if (auto* c = Controller()) c->btnSkipLevel(); }, [] { if (auto* c = Controller()) c->Hint(); },
        [] { if (auto* c = Controller()) c->HintByAds(); });
    engine::Image* coolDown = SceneWidgets::Icon("UI/Online/disc", controls.skip->transform(), {0, 0}, 156);
    coolDown->gameObject().SetName("CoolDown");
    coolDown->type = engine::Image::Type::Filled;
    coolDown->fillMethod = engine::Image::FillMethod::Radial360;
    // The fill runs from 0, nothing drawn, to 1, the full disc; 0.25 would show a quarter of the
    // circle.
    coolDown->fillAmount = 0;
    // Moved behind the button's other children, so that the skip icon stays visible while the disc
    // fills.
    coolDown->gameObject().transform().SetAsFirstSibling();

    const auto [panelHints, hintImage] = PlayScreenParts::HintPanel(canvas);
    // The hint is split between two owners: LevelManager gets the image, and GameController gets
    // the panel further down.
    words->Hint = hintImage;
    GameObject* noInternet = PlayScreenParts::NoInternetPanel(canvas);

    // The popups of time up, over a dimmed screen.
    GameObject* panelTimeUp = SceneWidgets::Stretched("PanelTimeUp", canvas);
    // The dimming sits on the popups' parent, so it is drawn behind them and appears and goes with
    // the panel.
    panelTimeUp->AddComponent<engine::Image>()->color = Palette::Ink().WithAlpha(0.6f);
    auto* popupTimeUp = EndPopup<PopupTimeUp>("PopupTimeUp", panelTimeUp->transform(), "Skeletons/Online/PopupTimeUp", "UI_TimeUp",
                                              "ONLINE_TIME_UP_TEXT", Palette::Coral());
    auto* popupYouWon = EndPopup<PopupYouWon>("PopupYouWon", panelTimeUp->transform(), "Skeletons/Online/PopupYouWon", "UI_YouWin",
                                              "ONLINE_WON_TEXT", Palette::Green());
    GameObject* confetti = PlayScreenParts::Effect("Confetti", Palette::Yellow(), Palette::Blue(), false, 400);
    confetti->transform().SetPosition({0, 3.f, 0});
    confetti->SetActive(false);
    popupYouWon->effect = confetti;
    panelTimeUp->SetActive(false);

    // Built after everything else on the canvas, so that it also covers the panel of time up.
    auto* curtain = TransitionOverlays::Curtain<FadeScene4>(canvas, true);

    // A control added to this screen has to be handed over here as well, because this wiring is
    // how the controller gets its widgets.
    controller->panelTimeUp = panelTimeUp;
    controller->hint = controls.hint;
    controller->hintByAds = controls.hintByAds;
    controller->skipButton = controls.skip;
    controller->Draw = draw;
    controller->keyword = keyword;
    controller->Complete = complete;
    controller->result = result;
    controller->hintNumber = controls.hintNumber;
    controller->popupTimeUp = popupTimeUp;
    controller->popupYouWon = popupYouWon;
    controller->panelNoInternet = noInternet;
    controller->panelHints = panelHints;
    controller->ImageSlideSkipLevel = coolDown;
    controller->fadeScene4 = curtain;

    if (SoundController* sound = SoundController::instance()) sound->PlayOnlineMusic();
}

}  // namespace scenes
