#include "game/services/HouseAdScreens.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/ShowAds.h"

using engine::GameObject;
using engine::Vec2;

namespace {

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

}  // namespace

HouseAdScreens* HouseAdScreens::Create(engine::Transform& parent, ShowAds& ads) {
    GameObject* root = GameObject::Create("HouseAdCanvas", &parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* screens = root->AddComponent<HouseAdScreens>();
    screens->ads_ = engine::Ref<ShowAds>(&ads);
    screens->Build();
    return screens;
}

void HouseAdScreens::Build() {
    engine::Transform& root = transform();
    GameObject* banner = Picture("Banner", root, "UI/Ads/banner", {0, 0}, {1, 0}, {0, kBannerHeight / 2},
                                 {0, kBannerHeight});
    banner_ = engine::Ref<GameObject>(banner);

    GameObject* screen = Picture("FullScreenAd", root, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    screen->GetComponent<engine::Image>()->color = engine::Color::FromRgba8(20, 20, 40, 220);
    fullScreen_ = engine::Ref<GameObject>(screen);
    GameObject* card = Picture("Card", screen->transform(), "UI/Ads/interstitial", {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 40}, {900, 1300});
    card_ = engine::Ref<engine::Image>(card->GetComponent<engine::Image>());

    GameObject* bar = Picture("Progress", screen->transform(), nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -680},
                              {780, 28});
    auto* fill = bar->GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->color = engine::Color::FromRgba8(255, 210, 63);
    progress_ = engine::Ref<engine::Image>(fill);

    GameObject* label = GameObject::Create("Countdown", &screen->transform());
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 48;
    text->bold = true;
    label->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    label->transform().SetAnchoredPosition({0, -750});
    label->transform().SetSizeDelta({800, 80});
    countdown_ = engine::Ref<engine::Text>(text);

    GameObject* close = Picture("Close", screen->transform(), "UI/Ads/close", {1, 1}, {1, 1}, {-90, -90}, {110, 110});
    engine::Ref<ShowAds> ads = ads_;
    close->AddComponent<engine::Button>()->onClick.AddListener([ads] {
        if (ShowAds* owner = ads.get()) owner->CloseFullScreenAd();
    });
    screen->SetActive(false);
    banner->SetActive(false);
}

void HouseAdScreens::LateUpdate() {
    ShowAds* ads = ads_.get();
    if (!ads) return;
    if (GameObject* banner = banner_.get()) banner->SetActive(ads->provider().BannerVisible());
    const auto shown = ads->provider().ShowingFullScreen();
    GameObject* screen = fullScreen_.get();
    if (!screen) return;
    screen->SetActive(shown != nullptr);
    if (!shown) return;
    const bool video = shown->format() == HouseAd::Format::RewardedVideo;
    if (engine::Image* card = card_.get()) card->sprite = video ? "UI/Ads/rewarded" : "UI/Ads/interstitial";
    const double length = ads->provider().settings().rewardedVideoSeconds;
    if (engine::Image* bar = progress_.get()) {
        bar->gameObject().SetActive(video);
        bar->fillAmount = video && length > 0 ? static_cast<float>(1.0 - shown->secondsLeft() / length) : 1.0f;
    }
    if (engine::Text* text = countdown_.get()) {
        if (!video) text->text.clear();
        else if (shown->rewardEarned()) text->text = "Reward earned!";
        else text->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(shown->secondsLeft()))) + " s";
    }
}

void HouseAdScreens::WriteState(nlohmann::json& out) const {
    out["banner"] = banner_ && banner_->activeSelf();
    out["fullScreen"] = fullScreen_ && fullScreen_->activeSelf();
    out["countdown"] = countdown_ ? countdown_->text : "";
}
