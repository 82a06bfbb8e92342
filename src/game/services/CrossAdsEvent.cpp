/*
 * Passes a screen's show and hide requests on to Bridge; both do nothing without a Bridge, and
 * showing also needs a container.
 */
#include "game/services/CrossAdsEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/services/Bridge.h"

void CrossAdsEvent::ShowCrossAds() {
    Bridge* bridge = Bridge::instance();
    if (bridge && container) bridge->ShowCrossAds(*container, kShowDelay);
}

void CrossAdsEvent::HideCrossAds() {
    if (Bridge* bridge = Bridge::instance()) bridge->HideCrossAds();
}

void CrossAdsEvent::WriteState(nlohmann::json& out) const { out["container"] = container ? container->name() : ""; }
