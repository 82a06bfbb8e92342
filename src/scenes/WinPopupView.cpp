/*
 * Builds the popup shown after a won level: backgrounds, a card with the chapter animation,
 * titles, gift bar and buttons, and a coin counter above it. Build makes the WinPopup component
 * first, and each helper adds one part of the tree and stores its objects in the popup's fields,
 * which are the only state the helpers share. Images, texts and skeletons that fade in are also
 * collected in three lists, which StartClear makes transparent once the parts exist. The order of
 * the helpers is also the drawing order. Last come the result object and the layer for reward
 * panels, beside the popup on the canvas.
 */
#include "scenes/WinPopupView.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Affine2D.h"
#include "engine/platform/Localization.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopup.h"
#include "game/economy/PopupWinCoin.h"
#include "game/services/CrossAdsEvent.h"
#include "game/ui/ParticleEffectTemplates.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using W = SceneWidgets;

// Positions from kTop run down the card with negative y, and those from kBottom run up it with
// positive y.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kMiddle{0.5f, 0.5f};
// The chapter animation is authored 1080 x 1000; the frame shows it at this scale.
constexpr float kAnimationScale = 0.6f;
// At scale 0.6 the 1080 x 1000 animation takes 648 x 600, which leaves 26 pixels of frame at each
// side and 25 above and below.
constexpr Vec2 kFrameSize{700, 650};
// The card keeps its height on every screen shape, in the middle of the room between the
// counters at the top and the banner at the bottom.
constexpr Vec2 kCardSize{880, 1480};
// The card sits 20 pixels above the middle, so it reaches from 720 below the canvas centre to 760
// above it.
constexpr Vec2 kCardPosition{0, 20};
// The gift bar: the marker's ten marks run along a straight track this long.
constexpr float kTrackStart = -280, kTrackLength = 440;
// The number counts from zero, so the list needs at least four effects; with fewer, HiddenEffect
// returns null and the popup has no confetti.
constexpr int kConfettiEffect = 3;
// Counted from the middle of the card's bottom edge. The frame's lower edge is at 1480 - 575 - 325
// = 580 and its right edge at 350, so this point is 80 above the one and 50 inside the other.
constexpr Vec2 kCrossAdsPosition{300, 660};
constexpr std::string_view kPopupEffects = "Effects/WinPopup.json";

// The popup's own coin counter, exactly over the chapter screen's one; fly-ins land on it.
void BuildCoinCounter(WinPopup& popup, Transform& root) {
    // The pill is null until CounterPill sets it. It matches the screen's own counter only while
    // both use TopBar and kCoinPillX, as no position is copied between them.
    GameObject* pill = nullptr;
    engine::Text* value = W::CounterPill("Coins", W::TopBar(root)->transform(), W::kCoinPillX, "UI/coin", pill);
    auto* counter = pill->AddComponent<PopupWinCoin>();
    counter->coinText = value;
    popup.coinScript = counter;
    popup.coinFlyTargetObject = pill;
    popup.coinFlyTargetText = value;
}

// Makes both headings, the level name at the card's top and the ribbon for a completed chapter,
// and leaves both active. The ribbon's centre is 250 below the card's top, exactly on the frame's
// upper edge (575 - 325), so it covers part of the frame.
void BuildTitles(WinPopup& popup, Transform& card) {
    GameObject* title = W::Rect("Title", card, kTop, {0, -60}, {780, 100});
    engine::Text* text = W::Label("Text", title->transform(), kMiddle, {0, 0}, {780, 100}, 66, Palette::Coral());
    popup.tittleObj = title;
    popup.levelNameText = text;
    popup.listText.emplace_back(text);

    GameObject* completed = W::Rect("ChapterCompleted", card, kTop, {0, -250}, {820, 150});
    GameObject* ribbon = &W::Icon("UI/Gifts/ribbon", completed->transform(), {0, 0}, 820)->gameObject();
    // Icon makes square boxes only, so the height is cut from 820 to 218 here.
    ribbon->transform().SetSizeDelta({820, 218});
    engine::Text* name = W::Label("Text", ribbon->transform(), kMiddle, {0, 12}, {560, 90}, 56, Color::White());
    popup.tittleObjCompleted = completed;
    popup.lastLevelNameObj = ribbon;
    popup.levelNameCompletedText = name;
    popup.listText.emplace_back(name);
}

// The won level's badge: it starts over the animation and shrinks into the frame's corner.
void BuildShowPose(WinPopup& popup, Transform& animation) {
    GameObject* pose = W::Stretched("ShowPose", animation);
    GameObject* badge = W::Rect("LevelPlayShowPose", pose->transform(), kMiddle, {0, 0}, {320, 320});
    engine::Image* disc = W::Panel(*badge, Color::White(), 160, 8);
    engine::Image* drawing = W::Icon("", badge->transform(), {0, 0}, 240);
    // An empty object that marks where the badge ends up: 350 - 255 = 95 pixels from the frame's
    // left edge and 325 - 230 = 95 from its top.
    GameObject* corner = W::Rect("PosShowPose", pose->transform(), kMiddle, {-255, 230}, {10, 10});
    popup.ShowPose = pose;
    popup.levelPlayShowPose = badge;
    popup.levelPlayShowPoseImage = drawing;
    popup.posShowPose = corner;
    popup.listImage.emplace_back(disc);
    popup.listImage.emplace_back(drawing);
}

// The chapter's animation in its frame; golden rays and frame once a chapter is completed.
void BuildAnimation(WinPopup& popup, Transform& card) {
    // The children are made from back to front: rays, golden frame, plain frame, chapter skeleton
    // and then the badge.
    GameObject* animation = W::Rect("Animation", card, kTop, {0, -575}, kFrameSize);
    GameObject* glory = W::Stretched("ShowAnim", animation->transform());
    GameObject* raysObject = W::Rect("Rays", glory->transform(), kMiddle, {0, 0}, {10, 10});
    auto* rays = raysObject->AddComponent<engine::SkeletonGraphic>();
    rays->skeletonDataAsset = "Skeletons/Panels/LevelUpBurst";
    rays->startingAnimation = "idle";
    rays->startingLoop = true;
    rays->scale = 1.25f;
    popup.ShowAnim = glory;
    popup.listSkeleton.emplace_back(rays);

    // It is 36 larger than the plain frame in front of it, so an 18 pixel golden rim shows on each
    // side once it is visible.
    GameObject* golden = W::Rect("KhungCompletedChapter", animation->transform(), kMiddle, {0, 0},
                                 kFrameSize + Vec2{36, 36});
    popup.khungCompletedChapter = W::Panel(*golden, Palette::Gold(), 52, 8);
    GameObject* plain = W::Rect("KhungChapter", animation->transform(), kMiddle, {0, 0}, kFrameSize);
    popup.khungChapter = W::Panel(*plain, Palette::Sky(), 40, 8);
    // The golden frame is not in listImage, so StartClear would not reach it and it is made
    // transparent here.
    popup.khungCompletedChapter->color = popup.khungCompletedChapter->color.WithAlpha(0);

    popup.skeletonObj = W::Rect("ChapterSkeleton", animation->transform(), kMiddle, {0, 0}, kFrameSize);
    popup.chapterSkeletonScale = kAnimationScale;
    popup.animationObj = animation;
    BuildShowPose(popup, animation->transform());
}

// The gift bar: the marker climbs the authored marks; the rotated, scaled path lays them along a
// straight track that ends at the gift box.
void BuildGiftBar(WinPopup& popup, Transform& card) {
    // The bar has no size, so its children's middle anchors all fall on this one point and their x
    // counts from the card's centre line.
    GameObject* bar = W::Rect("GiftBar", card, kBottom, {0, 330}, {0, 0});
    // The marks run from -280 to 160. The track is 110 longer, 55 at each end, so the marker, 33
    // in radius, stays on it at the first and last mark.
    GameObject* track = W::Rect("Track", bar->transform(), kMiddle, {kTrackStart + kTrackLength / 2, 0},
                                {kTrackLength + 110, 56});
    popup.listImage.emplace_back(W::Panel(*track, Color::White(), 28, 5));

    const auto marks = WinPopup::GiftBarPositions();
    // The line from the first to the last mark is turned level and stretched to the track's
    // length. A line of (300, 400) is 500 long, so it is turned by about -53 degrees and scaled by
    // 440 / 500 = 0.88. The two marks must differ, or the scale would divide by zero.
    const float dx = marks[9].x - marks[0].x, dy = marks[9].y - marks[0].y;
    const float degrees = -std::atan2(dy, dx) * 180.f / std::numbers::pi_v<float>;
    const float scale = kTrackLength / std::hypot(dx, dy);
    const engine::Affine2D markToTrack = engine::Affine2D::Trs({0, 0}, degrees, {scale, scale});
    auto onTrack = [&markToTrack](engine::Vec3 mark) { return markToTrack.Apply({mark.x, mark.y}); };
    // The shift that puts the first mark at kTrackStart; the last one then falls at -280 + 440 =
    // 160.
    const Vec2 origin = Vec2{kTrackStart, 0} - onTrack(marks[0]);
    for (int i = 0; i < 10; ++i) {
        // The dots are placed by calculation on the unscaled bar, so they stay 18 pixels wide
        // whatever the scale is.
        GameObject* dot = W::Rect("Mark" + std::to_string(i), bar->transform(), kMiddle, origin + onTrack(marks[i]),
                                  {18, 18});
        popup.listImage.emplace_back(W::Panel(*dot, Palette::Ink().WithAlpha(0.35f), 9, 0));
    }
    // The path repeats the shift, rotation and scale used for the dots, so a marker placed at a
    // mark's authored coordinates lands on that mark's dot. Change one side and the other has to
    // follow.
    GameObject* path = W::Rect("MarkerPath", bar->transform(), kMiddle, origin, {0, 0});
    path->transform().SetLocalRotation(degrees);
    path->transform().SetLocalScale({scale, scale, 1});
    // The marker inherits the path's scale, so its size, radius and outline are divided by it: at
    // scale 0.5 it is made 132 wide and appears 66 wide.
    GameObject* marker = W::Rect("Marker", path->transform(), kMiddle, {marks[0].x, marks[0].y},
                                 Vec2{66, 66} / scale);
    popup.listImage.emplace_back(W::Panel(*marker, Palette::Yellow(), 33 / scale, 5 / scale));
    popup.loadPercent = marker;

    popup.boxGift = &W::Icon("UI/WinPopup/giftbox", bar->transform(), {300, 18}, 150)->gameObject();
    // The opening animation shares the box's x, with its origin near the box's lower edge (18 - 75
    // = -57), and stays inactive for now.
    GameObject* opening = W::Rect("AnimGift", bar->transform(), kMiddle, {300, -52}, {150, 150});
    auto* openingBox = opening->AddComponent<engine::SkeletonGraphic>();
    openingBox->skeletonDataAsset = "Skeletons/WinPopup/GiftOpen";
    openingBox->scale = 0.7f;
    popup.animGift = openingBox;
    opening->SetActive(false);

    engine::Text* percent =
        W::Label("Percent", bar->transform(), kMiddle, {kTrackStart + kTrackLength / 2, 78}, {240, 70}, 50);
    popup.percentText = percent;
    popup.listText.emplace_back(percent);
}

// Both click handlers hold a Ref and do nothing once the popup is gone. The captions are
// translated once, here, so they keep the language in use at build time.
void BuildButtons(WinPopup& popup, Transform& card) {
    engine::Ref<WinPopup> ref(&popup);
    engine::Button* video = W::PillButton("VideoButton", card, kBottom, {-200, 120}, {340, 130}, Palette::Yellow(),
                                          [ref] { if (ref) ref->OnWatchVideoButtonClick(); });
    W::Icon("UI/Chapter/video", video->transform(), {-100, 0}, 84);
    W::Label("Text", video->transform(), kMiddle, {40, 0}, {200, 80}, 50)->text =
        engine::Localization::GetTranslation("WIN_VIDEO_COINS");
    engine::Button* next = W::PillButton("NextButton", card, kBottom, {200, 120}, {340, 130}, Palette::Green(),
                                         [ref] { if (ref) ref->OnNextButtonClick(); });
    W::Label("Text", next->transform(), kMiddle, {0, 0}, {290, 84}, 56, Color::White())->text =
        engine::Localization::GetTranslation("WIN_NEXT");
    popup.nextObj = &next->gameObject();
}

// The place of the cross-promotion TV: on the animation frame's lower right corner, above the
// gift box.
void BuildCrossAds(WinPopup& popup, Transform& card) {
    GameObject* container = W::Rect("CrossAds", card, kBottom, kCrossAdsPosition, {10, 10});
    auto* crossAds = container->AddComponent<CrossAdsEvent>();
    crossAds->container = container;
    popup.crossAds = crossAds;
}

// Both backgrounds cover the whole root and must be made before the card to lie behind it. Only
// the plain one starts active; the popup gets both so that it can change over.
void BuildBackgrounds(WinPopup& popup, Transform& root) {
    GameObject* plain = W::Stretched("Bg", root);
    plain->AddComponent<engine::Image>()->color = Palette::Ink().WithAlpha(0.55f);
    GameObject* festive = W::Stretched("BgWinChapter", root);
    festive->AddComponent<engine::Image>()->color = Color::FromHex("#2B1D45").WithAlpha(0.72f);
    festive->SetActive(false);
    popup.bg = plain;
    popup.bgWinChapter = festive;
}

// Everything that fades in on opening starts clear.
void StartClear(WinPopup& popup) {
    // Only the alpha changes and the colours are kept. An element added to one of these lists
    // after this call would start visible.
    for (const auto& image : popup.listImage) image->color = image->color.WithAlpha(0);
    for (const auto& text : popup.listText) text->color = text->color.WithAlpha(0);
    for (const auto& skeleton : popup.listSkeleton) skeleton->color = skeleton->color.WithAlpha(0);
}

}  // namespace

WinPopup* WinPopupView::Build(Transform& canvas) {
    GameObject* root = W::Stretched("WinPopup", canvas);
    auto* popup = root->AddComponent<WinPopup>();
    BuildBackgrounds(*popup, root->transform());
    GameObject* card = W::Rect("Card", root->transform(), kMiddle, kCardPosition, kCardSize);
    W::Panel(*card, Palette::Cream(), 60, 8);
    // The chapter's golden rays stay on the card.
    card->AddComponent<engine::RectMask2D>();
    // The animation must come before the titles, because the ribbon overlaps the frame's upper
    // edge and would otherwise be hidden behind it.
    BuildAnimation(*popup, card->transform());
    BuildTitles(*popup, card->transform());
    BuildGiftBar(*popup, card->transform());
    BuildButtons(*popup, card->transform());
    BuildCrossAds(*popup, card->transform());
    // The counter goes under the root and not the card, as the card's mask would cut it off and
    // its place is at the top of the screen.
    BuildCoinCounter(*popup, root->transform());
    popup->particleWinChapter = W::HiddenEffect(ParticleEffectTemplates::kListPath, kConfettiEffect, root->transform(),
                                             {0, 600, 0});
    // This has to follow the helpers above, which fill the lists.
    StartClear(*popup);

    // The result object is a sibling of the popup, so switching the popup's root off does not
    // switch it off too.
    auto* result = W::Rect("ResultGameMode", canvas, kMiddle, {0, 0}, {10, 10})->AddComponent<ResultGameMode>();
    // The effect hangs on the title, so BuildTitles must have set tittleObj by now; it is null if
    // the list is empty.
    result->particle = W::HiddenEffect(kPopupEffects, 0, popup->tittleObj->transform(), {0, 0, 0});
    // Reward panels go over the popup and under the transitions made after it.
    result->parentCreatePanel = W::Stretched("RewardPanels", canvas);
    popup->resultGameMode = result;
    return popup;
}

}  // namespace scenes
