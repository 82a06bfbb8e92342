#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The ways out that Escape (Android's back key) can take. Every panel with a close or decline
// registers one on the layer it is drawn on; one press closes the topmost panel that takes it.
class BackKey {
public:
    // Drawn order, bottom to top: a higher layer is asked first.
    enum Layer : int { WinPopup = 100, SidePanel = 200, HintPanel = 300, NoInternet = 400, RewardPanel = 500, Ad = 900 };

    // `tryClose` answers whether it closed something (false while its panel is not up or has
    // no way out right now). The entry goes with its owner.
    static void Register(engine::Component& owner, int layer, std::function<bool()> tryClose);
    // One press: asks the ways out from the top layer down (the latest registered first within
    // a layer) until one closes; false when none did.
    static bool Press();
    // A way out took this frame's press: screens that read Escape themselves leave it be.
    static bool TakenThisFrame();
    static void Clear();

private:
    struct WayOut {
        engine::Ref<engine::Component> owner;
        int layer;
        std::function<bool()> tryClose;
    };
    static std::vector<WayOut>& WaysOut();
    static inline std::uint64_t takenFrame_ = 0;
    static inline bool taken_ = false;
};
