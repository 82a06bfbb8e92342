/*
 * Builds the object tree of the chapter introduction and wires it together; the popups' own
 * classes run it afterwards. One backdrop, the animation popup and the world map are made on the
 * given canvas, and the animation popup holds the other two. Build goes through BuildIntroduction
 * and copies those same pointers into the menu, so both entry points give an identical tree.
 */
#include "scenes/ChapterIntroductionView.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/OrthographicGlobe.h"
#include "engine/platform/Localization.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chapter/LevelAnimationPopup.h"
#include "game/chapter/MenuLevelMode.h"
#include "game/chapter/WorldMapPopup.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using W = SceneWidgets;

constexpr Vec2 kMiddle{0.5f, 0.5f};
// The globe's radius is half of this; chapter records place their marker in its units.
constexpr float kGlobeSize = 800;
constexpr float kChapterAnimationScale = 0.95f;

Color NightSky() { return Color::FromHex("#1F2A55"); }

// Starts inactive, so whoever opens a popup has to switch it on. Both popups point to this one
// object.
GameObject* Backdrop(Transform& canvas) {
    GameObject* backdrop = W::Stretched("BackgroundForAnimAndWorldMap", canvas);
    backdrop->AddComponent<engine::Image>()->color = NightSky();
    backdrop->SetActive(false);
    return backdrop;
}

// The skeleton graphic gets only its scale here and no skeleton data; whoever uses AnimLevel has
// to supply the chapter's animation.
LevelAnimationPopup* BuildAnimationPopup(Transform& canvas) {
    GameObject* root = W::Stretched("LevelAnimationPopup", canvas);
    auto* popup = root->AddComponent<LevelAnimationPopup>();
    popup->group = root->AddComponent<engine::CanvasGroup>();
    GameObject* frame = W::Rect("Frame", root->transform(), kMiddle, {0, 40}, {1060, 1000});
    W::Panel(*frame, Palette::Sky(), 48, 8);
    GameObject* animation = W::Rect("AnimLevel", frame->transform(), kMiddle, {0, 0}, {10, 10});
    auto* graphic = animation->AddComponent<engine::SkeletonGraphic>();
    graphic->scale = kChapterAnimationScale;
    popup->AnimLevel = graphic;
    GameObject* ribbon = W::Rect("ChapterName", root->transform(), {0.5f, 1}, {0, -260}, {900, 200});
    // Icon takes a single size, so the ribbon's 900 by 240 is set afterwards.
    W::Icon("UI/Gifts/ribbon", ribbon->transform(), {0, 0}, 900)->transform().SetSizeDelta({900, 240});
    popup->txtNameChapter = W::Label("Text", ribbon->transform(), kMiddle, {0, 14}, {600, 100}, 72, Color::White());
    // The click handler keeps a Ref and tests it, since the button's callback could otherwise call
    // into a popup that no longer exists.
    engine::Ref<LevelAnimationPopup> ref(popup);
    auto* skip = W::PillButton("SkipButton", root->transform(), {1, 0}, {-190, 190}, {300, 130}, Color::White(),
                               [ref] { if (ref) ref->_btnSkipAnim(); });
    W::Label("Text", skip->transform(), kMiddle, {0, 0}, {250, 80}, 50)->text = engine::Localization::GetTranslation("UI_Skip");
    popup->btnSkip = &skip->gameObject();
    return popup;
}

// Everything that belongs to the globe hangs under AnimEarth, while the ring is its sibling. Ring
// and globe share the position {0, 20} and must be moved together to stay concentric.
void BuildGlobe(WorldMapPopup& map, Transform& root) {
    // The ring measures 800 + 90 = 890 across, so it reaches 45 units past the globe on each side.
    GameObject* border = W::Rect("ImageBoder", root, kMiddle, {0, 20}, {kGlobeSize + 90, kGlobeSize + 90});
    border->transform().SetLocalRotation(6);
    W::Icon("UI/WorldMap/globe_ring", border->transform(), {0, 0}, kGlobeSize + 90);
    map.imageBoder = border;
    GameObject* earth = W::Rect("AnimEarth", root, kMiddle, {0, 20}, {kGlobeSize, kGlobeSize});
    // A square of 796 with a corner radius of 796 / 2 = 398 becomes a disc, 2 units inside the
    // globe's edge all round.
    GameObject* ocean = W::Rect("Ocean", earth->transform(), kMiddle, {0, 0}, {kGlobeSize - 4, kGlobeSize - 4});
    W::Panel(*ocean, Color::FromHex("#2E5E9E"), (kGlobeSize - 4) / 2, 0);
    GameObject* surface = W::Stretched("Surface", earth->transform());
    auto* globe = surface->AddComponent<engine::OrthographicGlobe>();
    auto* spin = earth->AddComponent<engine::SkeletonGraphic>();
    // The globe takes its spin from the same skeleton graphic that the popup holds as AnimEarth,
    // so replacing one without the other would part the animation from the surface.
    globe->spinSource = spin;
    map.AnimEarth = spin;
    W::Icon("UI/WorldMap/globe_shine", earth->transform(), {0, 0}, kGlobeSize);

    // Being a child of the globe, the marker is positioned from the globe's centre, which is what
    // lets chapter records use the globe's units.
    GameObject* marker = W::Rect("AnimCheckPoint", earth->transform(), kMiddle, {0, 0}, {10, 10});
    auto* pin = marker->AddComponent<engine::SkeletonGraphic>();
    pin->skeletonDataAsset = "Skeletons/WorldMap/CheckPoint";
    // The asset name has to be set before this call, which loads from it.
    pin->Initialize(true);
    map.AnimCheckPoint = pin;
    GameObject* cityTag = W::Rect("City", marker->transform(), kMiddle, {0, 200}, {520, 110});
    W::Panel(*cityTag, Palette::Cream(), 55, 6);
    map.txtCity = W::Label("Text", cityTag->transform(), kMiddle, {0, 0}, {480, 80}, 60, Palette::Coral());
    // Hides the city tag too, as that is the marker's child.
    marker->SetActive(false);
}

WorldMapPopup* BuildWorldMap(Transform& canvas) {
    GameObject* root = W::Stretched("WorldMapPopup", canvas);
    auto* map = root->AddComponent<WorldMapPopup>();
    map->group = root->AddComponent<engine::CanvasGroup>();
    map->txtLevelTittle = W::Label("Title", root->transform(), {0.5f, 1}, {0, -230}, {900, 100}, 64, Color::White());
    map->txtCountry = W::Label("Country", root->transform(), {0.5f, 1}, {0, -350}, {900, 110}, 84, Palette::Yellow());
    BuildGlobe(*map, root->transform());
    engine::Ref<WorldMapPopup> ref(map);
    // The whole screen takes the tap once the marker has landed.
    GameObject* next = W::Stretched("BtnNextScene", root->transform());
    // Fully transparent: it shows nothing and only gives the button an area as large as the
    // screen.
    next->AddComponent<engine::Image>()->color = Color::White().WithAlpha(0);
    next->AddComponent<engine::Button>()->onClick.AddListener([ref] { if (ref) ref->OnClose(); });
    // The pill is just a look without a button of its own. As a child of the tap area it appears
    // and disappears with it.
    GameObject* pill = W::Rect("Continue", next->transform(), {0.5f, 0}, {0, 420}, {460, 130});
    W::Panel(*pill, Palette::Green(), 65, 6);
    W::Label("Text", pill->transform(), kMiddle, {0, 0}, {400, 80}, 54, Color::White())->text =
        engine::Localization::GetTranslation("UI_Continue");
    map->btnNextScene = next;
    // A child of the root and not of the tap area, so switching btnNextScene on or off leaves this
    // line of text as it is.
    map->txttaptocontinue = W::Label("TapToContinue", root->transform(), {0.5f, 0}, {0, 300}, {900, 70}, 44, Color::White());
    map->txttaptocontinue->text = engine::Localization::GetTranslation("UI_TapToContinue");
    return map;
}

}  // namespace

LevelAnimationPopup* ChapterIntroductionView::BuildIntroduction(Transform& canvas) {
    GameObject* backdrop = Backdrop(canvas);
    LevelAnimationPopup* introduction = BuildAnimationPopup(canvas);
    WorldMapPopup* map = BuildWorldMap(canvas);
    // These links must be set before returning, since Build reads the backdrop and the map back
    // from the popup.
    introduction->worldMapPopup = map;
    introduction->backdrop = backdrop;
    map->backdrop = backdrop;
    return introduction;
}

void ChapterIntroductionView::Build(Transform& canvas, MenuLevelMode& menu) {
    LevelAnimationPopup* introduction = BuildIntroduction(canvas);
    menu.backgroundForAnimAndWorldMap = introduction->backdrop;
    menu.levelAnimationPopup = introduction;
    menu.worldMapPopup = introduction->worldMapPopup;
}

}  // namespace scenes
