#pragma once

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// A screen that shows the coin and hint counters: the main menu (MainMenuController) and the
// chapter screen (GameChapterController). Each registers for its mode with
// ComponentSlot<WalletCounterScreen, int(GameState::...)>.
class WalletCounterScreen {
public:
    virtual ~WalletCounterScreen() = default;
    // The hint counter's label and icon that hint fly-ins head for.
    virtual engine::Component* HintFlyTargetText() = 0;
    virtual engine::GameObject* HintFlyTargetObject() = 0;
    // Pulses the coin counter when coins are short.
    virtual void ScaleCoinObj() = 0;
};
