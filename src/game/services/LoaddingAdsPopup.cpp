/*
 * Builds a popup that waits for a rewarded video and runs the waiting as a routine each time it is
 * enabled without a video ready. The routine ends in one of two ways: a video turns up, so the
 * popup closes itself and runs the callback, or the checks run out and the no-video line stays
 * until the player closes it. The count and the open flag are kept as fields so that WriteState
 * can report them.
 */
#include "game/services/LoaddingAdsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Bridge.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* view = object.get()) view->SetActive(shown);
}

engine::GameObject* Line(const char* name, engine::Transform& parent, const char* term, float y) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    auto* label = object->AddComponent<engine::Text>();
    label->text = engine::Localization::GetTranslation(term);
    label->bestFit = true;
    label->fontSize = 52;
    label->bold = true;
    label->color = engine::Color::FromRgba8(61, 61, 92);
    object->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object->transform().SetAnchoredPosition({0, y});
    object->transform().SetSizeDelta({760, 160});
    return object;
}

}  // namespace

LoaddingAdsPopup* LoaddingAdsPopup::Create(engine::Transform& parent) {
    // Higher than the 900 of HouseAdScreens, so the popup is drawn over the banner and any
    // full-screen house ad.
    constexpr int kAboveHouseAds = 950;
    engine::GameObject* canvasObject = engine::GameObject::Create("LoaddingAdsCanvas", &parent);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kAboveHouseAds;
    canvas->keepReferenceWhole = true;
    engine::GameObject* root = engine::GameObject::Create("LoaddingAdsPopup", &canvasObject->transform());
    // Made inactive before the popup component is added, so that the checks do not start while the
    // two lines are still unset.
    root->SetActive(false);
    root->transform().SetAnchors({0, 0}, {1, 1});
    root->transform().SetSizeDelta({0, 0});
    root->AddComponent<engine::Image>()->color = engine::Color::FromRgba8(20, 20, 40, 170);
    engine::GameObject* card = engine::GameObject::Create("Card", &root->transform());
    auto* panel = card->AddComponent<engine::Image>();
    panel->type = engine::Image::Type::RoundedPanel;
    panel->cornerRadius = 48;
    panel->color = engine::Color::FromRgba8(255, 250, 240);
    panel->outlineWidth = 8;
    panel->outlineColor = engine::Color::FromRgba8(255, 179, 71);
    card->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card->transform().SetSizeDelta({860, 460});
    auto* popup = root->AddComponent<LoaddingAdsPopup>();
    // Both lines take the same place because only one is shown at a time. Their lower edge is 210
    // above the card's bottom, clear of the close button, which ends at 170.
    popup->Loadding = engine::Ref<engine::GameObject>(Line("Loadding", card->transform(), "AD_LOADING_VIDEO", 60));
    popup->Novideo = engine::Ref<engine::GameObject>(Line("Novideo", card->transform(), "UI_NoVideo", 60));
    popup->Novideo->SetActive(false);
    engine::GameObject* close = engine::GameObject::Create("Close", &card->transform());
    close->AddComponent<engine::Image>()->sprite = "UI/Ads/close";
    close->transform().SetAnchors({0.5f, 0}, {0.5f, 0});
    close->transform().SetAnchoredPosition({0, 100});
    close->transform().SetSizeDelta({140, 140});
    engine::Ref<engine::GameObject> self(root);
    close->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (engine::GameObject* shown = self.get()) shown->SetActive(false);
    });
    return popup;
}

// A videoAvailable function, when set, replaces the Bridge entirely; with neither there, the
// answer is no.
bool LoaddingAdsPopup::VideoReady() const {
    if (videoAvailable) return videoAvailable();
    const Bridge* bridge = Bridge::instance();
    return bridge && bridge->isAvailableVideoAds();
}

void LoaddingAdsPopup::OnEnable() {
    if (VideoReady()) return;
    isOpen = true;
    countCheck = 0;
    SetShown(Loadding, true);
    SetShown(Novideo, false);
    // Stops a routine left from an earlier opening, since two at once would both raise countCheck
    // and use up the checks too soon.
    StopRoutine(checking_);
    checking_ = StartRoutine(CheckForVideo());
}

engine::Routine LoaddingAdsPopup::CheckForVideo() {
    while (true) {
        countCheck += 1;
        // Checks 1 to 4 fall at about 0, 1, 2 and 3 s. The pass at about 4 s raises the count to 5
        // and gives up without asking again.
        if (countCheck > kChecks) {
            SetShown(Loadding, false);
            SetShown(Novideo, true);
            co_return;
        }
        if (VideoReady()) {
            // Closing runs as its own routine because this one ends here. Its short wait means
            // `current` is called before the popup is hidden.
            StartRoutine(Close());
            if (current) current();
            co_return;
        }
        co_await engine::WaitSeconds{kCheckSeconds};
    }
}

engine::Routine LoaddingAdsPopup::Close() {
    co_await engine::WaitSeconds{kCloseSeconds};
    isOpen = false;
    gameObject().SetActive(false);
}

void LoaddingAdsPopup::WriteState(nlohmann::json& out) const {
    out["countCheck"] = countCheck;
    out["isOpen"] = isOpen;
    out["Loadding"] = Loadding && Loadding->activeSelf();
    out["Novideo"] = Novideo && Novideo->activeSelf();
}
