#pragma once
#include <functional>

#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
}

// The screen that opens the reward panels (the Chapter result screen and the Online game-over
// screen fill this role through ComponentSlot<GiftPanelHost, int(GameState::...)>). It made the
// panel copies from their templates and destroys them when asked.
class GiftPanelHost {
public:
    virtual ~GiftPanelHost() = default;

    // The open copies (panelLevelUpClone, panelSupriseBoxClone); none when not open.
    virtual engine::GameObject* PanelLevelUpClone() = 0;
    virtual engine::GameObject* PanelSupriseBoxClone() = 0;
    virtual void HidePanelLevelUp() = 0;
    virtual void HidePanelSupriseBox() = 0;
    // The random gift panel closed; a screen that made a copy of it destroys it.
    virtual void HidePanelRandomGift() {}

    // The screen's level-up particle effect, moved to a world position and played, or hidden.
    virtual void PlayLevelUpParticleAt(engine::Vec3 position) = 0;
    virtual void HideLevelUpParticle() = 0;

    // Chapter screen only: its hint button, and its fade out and in (whenCovered runs once it
    // has faded out, before it fades in again).
    virtual void ShowHintButton(bool shown) { (void)shown; }
    virtual void FadeOutAndIn(std::function<void()> whenCovered) { whenCovered(); }
};
