/*
 * Keeps the menu canvas fitted to the window: Start fits it once, Update compares the window size
 * with the one last fitted, and Fit turns a changed size into a match value and a new layout.
 */
#include "game/core/CanvasScaleMainMenu.h"

#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"

using engine::InstancePolicy;
using engine::SingleInstance;

CanvasScaleMainMenu* CanvasScaleMainMenu::instance() { return SingleInstance<CanvasScaleMainMenu>::Get(); }

void CanvasScaleMainMenu::Awake() { SingleInstance<CanvasScaleMainMenu>::Register(this, InstancePolicy::FirstWins); }

void CanvasScaleMainMenu::OnDestroy() { SingleInstance<CanvasScaleMainMenu>::Unregister(this); }

// Both bounds belong to the blend: 1080 x 1920 gives exactly 0.5625 and so 0.5, while 1920 x 1080
// gives about 1.78 and so 1.
float CanvasScaleMainMenu::MatchFor(float aspect) const {
    if (aspect > defaultAspect1) return 1;
    if (aspect < defaultAspect2) return 0;
    return 0.5f;
}

void CanvasScaleMainMenu::Start() { Fit(); }

// A window can change its shape at any time on the desktop.
void CanvasScaleMainMenu::Update() {
    if (engine::Input::screenWidth() != fittedWidth_ || engine::Input::screenHeight() != fittedHeight_) Fit();
}

void CanvasScaleMainMenu::Fit() {
    const int width = engine::Input::screenWidth(), height = engine::Input::screenHeight();
    // Leaving before the size is stored lets Update try again, and a zero height never reaches the
    // division.
    if (!canvasScale || height <= 0) return;
    fittedWidth_ = width;
    fittedHeight_ = height;
    canvasScale->matchWidthOrHeight = MatchFor(static_cast<float>(width) / static_cast<float>(height));
    canvasScale->Layout(width, height);
}

void CanvasScaleMainMenu::WriteState(nlohmann::json& out) const {
    out["defaultAspect1"] = defaultAspect1;
    out["defaultAspect2"] = defaultAspect2;
    if (canvasScale) out["match"] = canvasScale->matchWidthOrHeight;
}
