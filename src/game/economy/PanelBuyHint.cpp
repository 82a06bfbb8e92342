/*
 * Shows and hides the hint shop and passes its two buttons on to callbacks set by the owning
 * screen; it neither plays the video nor pays the hint itself.
 */
#include "game/economy/PanelBuyHint.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/tween/Tweens.h"

void PanelBuyHint::OnOpen() {
    gameObject().SetActive(true);
    engine::RenderPrefetch::Request(gameObject());  // made side by side on the raster workers
    for (auto& button : listButtonAnim) {
        if (!button) continue;
        engine::Transform& t = button->transform();
        // Starting from zero on x and y makes the pop replay on each opening, whatever scale the
        // last one left.
        t.SetLocalScale({0, 0, 1});
        engine::Tweens::DOScale(t, 1.f, kButtonPopSeconds)->SetEase(engine::Ease::OutBack);
    }
}

void PanelBuyHint::OnClose() { gameObject().SetActive(false); }

void PanelBuyHint::OnVideoOfferClick() {
    if (onVideoOffer) onVideoOffer();
}

void PanelBuyHint::OnCloseClick() {
    // Without a handler the panel simply hides itself.
    if (onCloseRequest) onCloseRequest();
    else OnClose();
}

void PanelBuyHint::WriteState(nlohmann::json& out) const { out["listButtonAnim"] = listButtonAnim.size(); }
