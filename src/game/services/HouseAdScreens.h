#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class ShowAds;

// What the house-ad provider puts on screen, over everything else: the banner strip at the
// bottom, and the full-screen interstitial or rewarded video with its countdown and close
// button. It follows the provider's state each frame; the close button is the player's.
class HouseAdScreens : public engine::Component {
public:
    static constexpr int kSortingOrder = 900;
    static constexpr float kBannerHeight = 170;
    static constexpr float kCloseSize = 140;

    // Builds the screens on a canvas of their own under `parent`.
    static HouseAdScreens* Create(engine::Transform& parent, ShowAds& ads);

    void LateUpdate() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void Build();
    void BuildInterstitialTexts(engine::Transform& card);
    void BuildVideoTexts(engine::Transform& card);

    engine::Ref<ShowAds> ads_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> fullScreen_;
    engine::Ref<engine::Image> card_;
    engine::Ref<engine::GameObject> interstitialTexts_;
    engine::Ref<engine::GameObject> videoTexts_;
    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::Text> countdown_;
};
