#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The hint shop: one hint for a rewarded video. Its offer buttons pop in each time it opens.
// The screen that owns it decides what the offer and the way out do (the play screen covers
// the change with its side wipe).
class PanelBuyHint : public engine::Component {
public:
    static constexpr float kButtonPopSeconds = 0.3f;

    std::vector<engine::Ref<engine::GameObject>> listButtonAnim;
    std::function<void()> onVideoOffer;  // asks for the video that pays one hint
    std::function<void()> onCloseRequest;

    bool IsShown() const { return gameObject().activeSelf(); }
    void OnOpen();
    void OnClose();
    // The offer button: one hint for a video.
    void OnVideoOfferClick();
    // The close button, and the back key (the scene registers it as the panel's way out).
    void OnCloseClick();

    std::string TypeName() const override { return "PanelBuyHint"; }
    void WriteState(nlohmann::json& out) const override;
};
