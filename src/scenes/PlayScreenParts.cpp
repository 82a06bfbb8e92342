/*
 * Builds the pieces that play screens are put together from: the world objects, the canvas fitted
 * to them, and the widgets and panels on that canvas. PictureAndBoard comes first, because
 * FittedCanvas uses the camera, frame and picture it stores in WorldParts. The canvas then goes to
 * the banner, control and panel builders, which return pointers to the parts that change during
 * play. Clicks on the board's controls run the callbacks passed in, while the two panels handle
 * their own close buttons. Effect stands apart and makes particle systems in the world.
 */
#include "scenes/PlayScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/ChapterScreenFit.h"
#include "game/drawing/DrawingBoard.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Localization.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chapter/PanelHint.h"
#include "game/services/PanelNoInternet.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {

// The board's controls, from the bottom middle of the canvas: inside the board's dashed edge.
constexpr float kControlsY = 165, kControlsX = 390, kSkipX = 190;
// The word banner and the running comment at the top of the board, from the canvas bottom.
constexpr float kWordBannerY = 865, kResultY = 760;
// Anchors as fractions of the parent, with y counted from the bottom.
constexpr Vec2 kBottomMiddle{0.5f, 0}, kMiddle{0.5f, 0.5f};

// Creates a sprite in the world, outside the canvas. The negative sorting order puts it behind
// renderers with a higher order, so frame and paper act as background.
GameObject* WorldSprite(const std::string& name, const std::string& sprite, engine::Vec3 at, float scale) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(at);
    object->transform().SetLocalScale({scale, scale, 1});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = -20;
    return object;
}

}  // namespace

PlayScreenParts::WorldParts PlayScreenParts::PictureAndBoard(float pictureY, float pictureScale) {
    WorldParts parts;
    parts.camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    parts.camera->backgroundColor = Palette::Sky();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    parts.frame = WorldSprite("PictureFrame", "UI/Chapter/picture_frame", {0, pictureY, 0}, pictureScale);
    // An object without a renderer, at the frame's position and scale, so what is hung on it lines
    // up with the frame. Change the placement of the two together.
    parts.picture = GameObject::Create("Picture");
    parts.picture->transform().SetPosition({0, pictureY, 0});
    parts.picture->transform().SetLocalScale({pictureScale, pictureScale, 1});
    WorldSprite("BoardPaper", "UI/Chapter/board_paper", {0, -4.8f, 0}, 1);
    parts.board = BuildDrawingBoard(nullptr);
    return parts;
}

// Needs parts as filled by PictureAndBoard: it reads the camera, frame and picture, and writes the
// fit component back into parts.
GameObject* PlayScreenParts::FittedCanvas(WorldParts& parts, float pictureY, float pictureScale, float pictureRoom) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* screenCanvas = canvasObject->AddComponent<engine::Canvas>();
    screenCanvas->keepReferenceWhole = true;
    auto* fit = parts.camera->gameObject().AddComponent<ChapterScreenFit>();
    parts.fit = fit;
    fit->camera = parts.camera;
    // Frame and picture are handed over together so that the fit can treat them as one and keep
    // them aligned.
    fit->picture = {engine::Ref<GameObject>(parts.frame), engine::Ref<GameObject>(parts.picture)};
    fit->pictureY = pictureY;
    fit->pictureScale = pictureScale;
    // The frame's height in world units after scaling; at a scale of 0.5 it is half of
    // kFrameHeight.
    fit->pictureHeight = kFrameHeight * pictureScale;
    fit->pictureRoom = pictureRoom;
    // Fit and Layout are both run by hand, so the camera and the canvas are set for the current
    // screen size before the caller adds widgets.
    fit->Fit();
    screenCanvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    return canvasObject;
}

PlayScreenParts::WordBannerParts PlayScreenParts::WordBanner(Transform& canvas) {
    WordBannerParts parts;
    parts.banner = SceneWidgets::Rect("WordBanner", canvas, kBottomMiddle, {0, kWordBannerY}, {760, 120});
    SceneWidgets::Panel(*parts.banner, Palette::Cream(), 60, 6);
    parts.draw = SceneWidgets::Label("DrawTittle", parts.banner->transform(), kMiddle, {-200, 0}, {300, 70}, 40);
    // Looked up once, while building. The keyword and the result get no text here; the caller
    // fills them through the returned parts.
    parts.draw->text = engine::Localization::GetTranslation("UI_DrawThis");
    parts.keyword = SceneWidgets::Label("Keyword", parts.banner->transform(), kMiddle, {120, 0}, {420, 90}, 64, Palette::Coral());
    // A child of the canvas, not of the banner, so it stays visible when the banner is hidden.
    parts.result = SceneWidgets::Label("Result", canvas, kBottomMiddle, {0, kResultY}, {900, 70}, 40);
    parts.result->bold = false;
    return parts;
}

PlayScreenParts::ControlParts PlayScreenParts::BoardControls(Transform& canvas, Color skipFill, std::function<void()> clear,
                                                             std::function<void()> skip, std::function<void()> hint,
                                                             std::function<void()> hintByAds) {
    ControlParts parts;
    // The controls share one row: clear at -390, skip at 190 and hint at 390. The gap at -190 is
    // where PenButton goes.
    parts.clear = SceneWidgets::RoundButton("ClearButton", canvas, kBottomMiddle, {-kControlsX, kControlsY}, Color::White(),
                              "UI/Chapter/eraser", std::move(clear));
    parts.skip = SceneWidgets::RoundButton("SkipButton", canvas, kBottomMiddle, {kSkipX, kControlsY}, skipFill,
                                           "UI/Chapter/skip", std::move(skip));
    parts.hint = SceneWidgets::RoundButton("HintButton", canvas, kBottomMiddle, {kControlsX, kControlsY}, Palette::Yellow(),
                                           "UI/Chapter/bulb", std::move(hint));
    // Anchored to the hint button's top right corner, 20 units inward on both axes. As a child of
    // that button it is hidden along with it.
    GameObject* badge = SceneWidgets::Rect("Badge", parts.hint->transform(), {1, 1}, {-20, -20}, {70, 70});
    SceneWidgets::Panel(*badge, Palette::Coral(), 35, 4);
    parts.hintNumber = SceneWidgets::Label("Count", badge->transform(), kMiddle, {0, 0}, {56, 50}, 36, Color::White());
    // Lies exactly on the hint button and, created later, covers it while both are active. Both
    // are returned active, so the caller has to choose which one shows.
    parts.hintByAds = SceneWidgets::RoundButton("HintByAdsButton", canvas, kBottomMiddle, {kControlsX, kControlsY},
                                                Palette::Yellow(), "UI/Chapter/video", std::move(hintByAds));
    return parts;
}

engine::Button* PlayScreenParts::PenButton(Transform& canvas, std::function<void()> onClick) {
    // Mirrors the skip button across the middle, at x = -190. It is separate from BoardControls,
    // so a screen can do without it.
    return SceneWidgets::RoundButton("PenButton", canvas, kBottomMiddle, {-kSkipX, kControlsY}, Palette::Cream(),
                                     "UI/Menu/pencil", std::move(onClick));
}

GameObject* PlayScreenParts::Effect(const std::string& name, Color a, Color b, bool loop, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    // Nothing is emitted until the system is played by its user.
    particles->playOnAwake = false;
    particles->loop = loop;
    particles->duration = loop ? 1.f : 0.6f;
    // A looping effect emits a steady 60 particles a second; a single one has a rate of zero and
    // releases its 40 at once at time 0. With lifetimes of at most 0.8 seconds, a single effect
    // has faded 0.8 seconds after its start.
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
    // Particles already released stay where they are when the object moves, so a moving effect
    // leaves a trail.
    particles->simulateInWorldSpace = true;
    particles->sortingOrder = sortingOrder;
    return object;
}


PlayScreenParts::HintPanelParts PlayScreenParts::HintPanel(Transform& canvas) {
    GameObject* panelRoot = SceneWidgets::Rect("PanelHint", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // Stretches the root over the whole canvas. The zero size delta replaces the 1080 by 1920
    // given above; kept, that size would be added to the canvas size.
    panelRoot->transform().SetAnchors({0, 0}, {1, 1});
    panelRoot->transform().SetSizeDelta({0, 0});
    auto* backdrop = panelRoot->AddComponent<engine::Image>();
    // Starts fully transparent but still covers the canvas, so it can take touches meant for the
    // controls beneath it.
    backdrop->color = Palette::Ink().WithAlpha(0);
    GameObject* card = SceneWidgets::Rect("Card", panelRoot->transform(), {0.5f, 0.5f}, {0, 0}, {820, 900});
    auto* cardGraphic = card->AddComponent<engine::SkeletonGraphic>();
    cardGraphic->skeletonDataAsset = "UI/HintPanel/HintPanel";
    auto* panel = panelRoot->AddComponent<PanelHint>();
    panel->skeletonGraphic = cardGraphic;
    panel->background = backdrop;
    engine::Image* hintImage = SceneWidgets::Icon("", panelRoot->transform(), {0, 0}, 540);
    // The picture and the title start invisible, and both are handed to the panel in its lists
    // below, which gives it the means to fade them in.
    hintImage->color = Color::White().WithAlpha(0);
    engine::Text* hintTitle = SceneWidgets::Label("Title", panelRoot->transform(), {0.5f, 0.5f}, {0, 365}, {360, 70}, 48);
    hintTitle->text = engine::Localization::GetTranslation("UI_Hint");
    hintTitle->color = Palette::Ink().WithAlpha(0);
    // Astride the card's bottom edge, under the hint picture.
    GameObject* close = SceneWidgets::Rect("Close", panelRoot->transform(), {0.5f, 0.5f}, {0, -440}, {320, 130});
    SceneWidgets::Panel(*close, Palette::Coral(), 65, 5);
    engine::Text* closeText = SceneWidgets::Label("Text", close->transform(), {0.5f, 0.5f}, {0, 0}, {260, 70}, 44, Color::White());
    closeText->text = engine::Localization::GetTranslation("UI_Close");
    // The captured Ref hides the raw pointer of the same name, so the check inside tests whether
    // the panel still exists.
    close->AddComponent<engine::Button>()->onClick.AddListener([panel = engine::Ref<PanelHint>(panel)] {
        if (panel) panel->OnClose();
    });
    panel->listImage = {hintImage};
    panel->listText = {hintTitle};
    panelRoot->SetActive(false);
    return {panel, hintImage};
}

GameObject* PlayScreenParts::NoInternetPanel(Transform& canvas) {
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
    // The fill is kept because it goes into the panel's image list and the loop below makes it
    // transparent.
    engine::Image* okFill = SceneWidgets::Panel(*ok, Palette::Green(), 65, 5);
    engine::Text* okText = SceneWidgets::Label("Text", ok->transform(), {0.5f, 0.5f}, {0, 0}, {260, 80}, 48);
    okText->text = engine::Localization::GetTranslation("UI_Ok");
    ok->AddComponent<engine::Button>()->onClick.AddListener(
        [panelRef = engine::Ref<PanelNoInternet>(noInternetPanel)] { if (panelRef) panelRef->OnClickLine(); });
    noInternetPanel->listImage = {okFill};
    noInternetPanel->listText = {noInternetText, okText};
    // Runs after the texts and the fill have their colours, since WithAlpha keeps the colour and
    // changes the opacity alone. The list's type is spelled out because Image and Text pointers in
    // bare braces have no common type to deduce.
    for (engine::Graphic* graphic : std::initializer_list<engine::Graphic*>{okFill, noInternetText, okText})
        graphic->color = graphic->color.WithAlpha(0);
    // The panel starts hidden, and the root object is returned, so the caller shows it by
    // activating that object.
    noInternet->SetActive(false);
    return noInternet;
}

}  // namespace scenes
