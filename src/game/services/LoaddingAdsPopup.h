#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}

// The popup shown while a rewarded video is awaited: it checks at once and then every second,
// closes and runs `current` as soon as a video is ready, and after four checks without one
// (3 s) shows its no-video view instead.
class LoaddingAdsPopup : public engine::Component {
public:
    static constexpr int kChecks = 4;
    static constexpr float kCheckSeconds = 1.0f;
    static constexpr float kCloseSeconds = 0.05f;

    engine::Ref<engine::GameObject> Loadding;
    engine::Ref<engine::GameObject> Novideo;
    std::function<void()> current;
    int countCheck = 0;
    bool isOpen = false;

    // Whether a video is ready; Bridge.isAvailableVideoAds unless a scene chose otherwise.
    std::function<bool()> videoAvailable;

    // The game's own popup, hidden, on a canvas of its own under `parent`: a loading line, a
    // no-video line and a close button.
    static LoaddingAdsPopup* Create(engine::Transform& parent);

    void OnEnable() override;
    void WriteState(nlohmann::json& out) const override;

private:
    engine::Routine CheckForVideo();
    engine::Routine Close();
    bool VideoReady() const;
    engine::RoutineHandle checking_;
};
