/*
 * Builds the banner strip and the full-screen ad once, both hidden, and then each frame copies the
 * provider's state onto them. Nothing here decides whether an ad is up: the close button, the
 * card's button and the back key all ask ShowAds to close it, and the next LateUpdate that finds
 * no ad showing hides the screen. The interstitial and the rewarded video share one card, with the
 * picture and text group switched by format.
 */
#include "game/services/HouseAdScreens.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "game/drawing/CommentText.h"
#include "game/services/ShowAds.h"
#include "game/ui/BackKey.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Creates an image under the parent. A null sprite leaves the image without a picture, for plain
// areas that the caller colours through the returned object.
GameObject* Picture(const std::string& name, engine::Transform& parent, const char* sprite, Vec2 anchorMin,
                    Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* image = object->AddComponent<engine::Image>();
    if (sprite) image->sprite = sprite;
    engine::Transform& t = object->transform();
    t.SetAnchors(anchorMin, anchorMax);
    t.SetAnchoredPosition(position);
    t.SetSizeDelta(size);
    return object;
}

// A translated line of an ad, from the middle of its parent.
engine::Text* Line(const std::string& name, engine::Transform& parent, const char* term, Vec2 position, Vec2 size,
                   float fontSize, engine::Color color, bool bold) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* text = object->AddComponent<engine::Text>();
    // The translation is read once, at creation; TermLine adds the component for lines that must
    // follow a later change of language.
    text->text = engine::Localization::GetTranslation(term);
    text->fontSize = fontSize;
    text->bold = bold;
    text->bestFit = true;
    text->color = color;
    text->raycastTarget = false;
    object->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object->transform().SetAnchoredPosition(position);
    object->transform().SetSizeDelta(size);
    return text;
}

// A line that keeps to its term: a language chosen while the ad layer lives shows at once.
engine::Text* TermLine(const std::string& name, engine::Transform& parent, const char* term, Vec2 position, Vec2 size,
                       float fontSize, engine::Color color, bool bold) {
    engine::Text* text = Line(name, parent, term, position, size, fontSize, color, bold);
    text->gameObject().AddComponent<engine::Localize>()->term = term;
    return text;
}

const engine::Color kInk = engine::Color::FromRgba8(61, 61, 92);
const engine::Color kSoftInk = engine::Color::FromRgba8(107, 107, 138);

}  // namespace

HouseAdScreens* HouseAdScreens::Create(engine::Transform& parent, ShowAds& ads) {
    GameObject* root = GameObject::Create("HouseAdCanvas", &parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // The banner is as tall in reference pixels as every screen that keeps the reference whole
    // reserves for it.
    canvas->keepReferenceWhole = true;
    canvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    auto* screens = root->AddComponent<HouseAdScreens>();
    // This must be set before Build, which copies it into the close handlers and the back key.
    screens->ads_ = engine::Ref<ShowAds>(&ads);
    screens->Build();
    return screens;
}

void HouseAdScreens::Build() {
    engine::Transform& root = transform();
    // The anchors stretch the strip across the full width. Its centre sits at 85, half of the 170
    // height, so it covers 0 to 170 from the bottom of the canvas.
    GameObject* banner = Picture("Banner", root, nullptr, {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
    // The strip and its edge span any width; the art keeps its shape in the middle.
    banner->GetComponent<engine::Image>()->color = engine::Color::FromRgba8(255, 244, 214);
    // The edge is 8 high with its centre 4 below the strip's top, so it lies wholly inside the
    // strip and adds nothing to the reserved height.
    Picture("Edge", banner->transform(), nullptr, {0, 1}, {1, 1}, {0, -4}, {0, 8})->GetComponent<engine::Image>()->color =
        engine::Color::FromRgba8(255, 179, 71);
    GameObject* art = Picture("Art", banner->transform(), "UI/Ads/banner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                              {1080, kBannerHeight});
    art->GetComponent<engine::Image>()->preserveAspect = true;
    // The texts hang from the art rather than the strip, so they stay beside the picture on wide
    // screens.
    TermLine("Title", art->transform(), "AD_BANNER_TITLE", {-5, 19}, {690, 58}, 44, kInk, true)->alignment =
        engine::TextAnchor::MiddleLeft;
    TermLine("Text", art->transform(), "AD_BANNER_TEXT", {-5, -34}, {690, 44}, 32, kSoftInk, false)->alignment =
        engine::TextAnchor::MiddleLeft;
    banner_ = engine::Ref<GameObject>(banner);

    // Anchors from corner to corner with no extra size cover the whole canvas; the alpha of 220
    // out of 255 lets the game show faintly behind the card.
    GameObject* screen = Picture("FullScreenAd", root, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    screen->GetComponent<engine::Image>()->color = engine::Color::FromRgba8(20, 20, 40, 220);
    fullScreen_ = engine::Ref<GameObject>(screen);
    // The card's centre is 40 above the middle and it is 1300 high, so it ends at 40 - 650 = -610.
    // The progress bar, whose top is at -666, and the countdown below it stay clear of the card.
    GameObject* card = Picture("Card", screen->transform(), "UI/Ads/interstitial", {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 40}, {900, 1300});
    card_ = engine::Ref<engine::Image>(card->GetComponent<engine::Image>());
    BuildInterstitialTexts(card->transform());
    BuildVideoTexts(card->transform());

    GameObject* bar = Picture("Progress", screen->transform(), nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -680},
                              {780, 28});
    // The Filled type makes fillAmount decide how much of the bar is drawn, which LateUpdate
    // relies on.
    auto* fill = bar->GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->color = engine::Color::FromRgba8(255, 210, 63);
    progress_ = engine::Ref<engine::Image>(fill);

    // A plain Line is enough here because LateUpdate writes this text anew each frame while an ad
    // is up, already in the current language. The term given is only a starting text.
    countdown_ = engine::Ref<engine::Text>(
        Line("Countdown", screen->transform(), "AD_REWARD_EARNED", {0, -750}, {800, 80}, 48, engine::Color::White(), true));

    GameObject* close = Picture("Close", screen->transform(), "UI/Ads/close", {1, 1}, {1, 1}, {-100, -100},
                                {kCloseSize, kCloseSize});
    // The handlers keep a Ref instead of a bare pointer and look it up at the moment of the click,
    // doing nothing if ShowAds is no longer there.
    engine::Ref<ShowAds> ads = ads_;
    close->AddComponent<engine::Button>()->onClick.AddListener([ads] {
        if (ShowAds* owner = ads.get()) owner->CloseFullScreenAd();
    });
    // Both views start hidden, and LateUpdate turns them on when the provider has something to
    // show.
    screen->SetActive(false);
    banner->SetActive(false);
    // Back closes a full-screen ad as its close button does, before anything under it.
    BackKey::Register(*this, BackKey::Ad, [this, ads] {
        // Returning false when no full-screen ad is open reports the key as unused here; true is
        // returned only after a close was asked for.
        if (!fullScreen_ || !fullScreen_->activeSelf() || !ads) return false;
        ads->CloseFullScreenAd();
        return true;
    });
}

// Lays out the texts and button that belong to the interstitial alone, in one group so that
// LateUpdate can switch them together.
void HouseAdScreens::BuildInterstitialTexts(engine::Transform& card) {
    GameObject* group = GameObject::Create("InterstitialTexts", &card);
    // The group fills the card, so the positions below count from the card's middle. The button at
    // -455, 130 high, reaches down to -520, inside the card's lower edge at -650.
    group->transform().SetAnchors({0, 0}, {1, 1});
    group->transform().SetSizeDelta({0, 0});
    engine::Transform& t = group->transform();
    TermLine("Title", t, "AD_INTERSTITIAL_TITLE", {0, -130}, {820, 90}, 64, kInk, true);
    TermLine("Journey", t, "AD_INTERSTITIAL_JOURNEY", {0, -216}, {800, 56}, 40, kSoftInk, false);
    TermLine("Online", t, "AD_INTERSTITIAL_ONLINE", {0, -276}, {800, 56}, 40, kSoftInk, false);
    // The card's own button ends the ad as the close button does.
    GameObject* keepDrawing = Picture("KeepDrawing", t, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -455}, {560, 130});
    auto* face = keepDrawing->GetComponent<engine::Image>();
    face->type = engine::Image::Type::RoundedPanel;
    // Half of the button's height of 130, which rounds its ends into full half circles.
    face->cornerRadius = 65;
    face->color = engine::Color::FromRgba8(255, 179, 71);
    TermLine("Caption", keepDrawing->transform(), "AD_INTERSTITIAL_BUTTON", {0, 0}, {500, 90}, 52, engine::Color::White(),
         true);
    engine::Ref<ShowAds> ads = ads_;
    keepDrawing->AddComponent<engine::Button>()->onClick.AddListener([ads] {
        if (ShowAds* owner = ads.get()) owner->CloseFullScreenAd();
    });
    interstitialTexts_ = engine::Ref<GameObject>(group);
}

// The rewarded video's counterpart of the interstitial group, filling the same card. It has no
// button of its own, so the video is ended by the corner close button or the back key.
void HouseAdScreens::BuildVideoTexts(engine::Transform& card) {
    GameObject* group = GameObject::Create("VideoTexts", &card);
    group->transform().SetAnchors({0, 0}, {1, 1});
    group->transform().SetSizeDelta({0, 0});
    TermLine("Title", group->transform(), "AD_WATCH_TITLE", {0, -290}, {820, 90}, 62, engine::Color::White(), true);
    TermLine("Text", group->transform(), "AD_WATCH_TEXT", {0, -376}, {800, 60}, 42, engine::Color::FromRgba8(214, 214, 240),
         false);
    videoTexts_ = engine::Ref<GameObject>(group);
}

// Runs after the views were built and changes only what is shown. Each view is looked up before
// use, so a missing one is skipped; without ShowAds everything stays as it was.
void HouseAdScreens::LateUpdate() {
    ShowAds* ads = ads_.get();
    if (!ads) return;
    if (GameObject* banner = banner_.get()) banner->SetActive(ads->provider().BannerVisible());
    // Holding the shared pointer keeps the ad alive through this whole call.
    const auto shown = ads->provider().ShowingFullScreen();
    GameObject* screen = fullScreen_.get();
    if (!screen) return;
    screen->SetActive(shown != nullptr);
    // With no ad up, the screen is hidden and its contents are left alone until the next ad sets
    // them all again.
    if (!shown) return;
    const bool video = shown->format() == HouseAd::Format::RewardedVideo;
    if (engine::Image* card = card_.get()) card->sprite = video ? "UI/Ads/rewarded" : "UI/Ads/interstitial";
    if (GameObject* texts = interstitialTexts_.get()) texts->SetActive(!video);
    if (GameObject* texts = videoTexts_.get()) texts->SetActive(video);
    const double length = ads->provider().settings().rewardedVideoSeconds;
    if (engine::Image* bar = progress_.get()) {
        bar->gameObject().SetActive(video);
        // The bar grows as the video plays: with 12 of 30 s left it is 1 - 12 / 30 = 0.6 full. A
        // length of zero counts as full, which avoids dividing by zero.
        bar->fillAmount = video && length > 0 ? static_cast<float>(1.0 - shown->secondsLeft() / length) : 1.0f;
    }
    // Seconds are rounded up, so 2.1 s left reads 3 and the count stays at 1 through the last
    // second, until the earned text replaces it. An interstitial has no countdown and clears the
    // text.
    if (engine::Text* text = countdown_.get()) {
        if (!video) text->text.clear();
        else if (shown->rewardEarned()) text->text = engine::Localization::GetTranslation("AD_REWARD_EARNED");
        else text->text = CommentText::Fill(engine::Localization::GetTranslation("AD_REWARD_IN"),
                                            std::to_string(static_cast<int>(std::ceil(shown->secondsLeft()))));
    }
}

// A view that does not exist is reported as hidden, and a missing countdown as empty text.
void HouseAdScreens::WriteState(nlohmann::json& out) const {
    out["banner"] = banner_ && banner_->activeSelf();
    out["fullScreen"] = fullScreen_ && fullScreen_->activeSelf();
    out["countdown"] = countdown_ ? countdown_->text : "";
}
