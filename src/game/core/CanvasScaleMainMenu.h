#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

// Fits the menu's canvas to the screen's shape: phones of about 9:16 to 9:20 blend width and
// height; taller screens keep the reference width, wider ones the reference height.
class CanvasScaleMainMenu : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvasScale;
    float defaultAspect1 = 0.5625f;
    float defaultAspect2 = 0.45f;

    static CanvasScaleMainMenu* instance();
    // The width-or-height match for a screen of that aspect (width / height).
    float MatchFor(float aspect) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CanvasScaleMainMenu"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Fit();
    int fittedWidth_ = 0, fittedHeight_ = 0;
};
