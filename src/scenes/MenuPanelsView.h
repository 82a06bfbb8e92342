#pragma once

namespace engine {
class Transform;
}  // namespace engine
class PanelRate;
class PanelSetting;
class PanelUnlockOnline;

namespace scenes {

// The menu's panels, each built hidden on a canvas: the settings, the rating prompt with its
// thank-you, and the announcement that Online mode is open.
class MenuPanelsView {
public:
    static PanelSetting* BuildSettings(engine::Transform& canvas);
    // Registers itself as the game's rating prompt.
    static PanelRate* BuildRatePrompt(engine::Transform& canvas);
    static PanelUnlockOnline* BuildUnlockOnline(engine::Transform& canvas);
};

}  // namespace scenes
