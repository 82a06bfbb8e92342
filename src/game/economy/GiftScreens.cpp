/*
 * Finds the panel host registered for the current game mode and decides whether an interstitial
 * follows a panel. Each call looks the host up afresh, so callers must be ready for null.
 */
#include "game/economy/GiftScreens.h"

#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/SectionSettings.h"
#include "game/economy/GiftPanelHost.h"
#include "game/services/Bridge.h"

GameState GiftScreens::CurrentMode() {
    const GameHandler* handler = GameHandler::instance();
    // Without a handler the mode counts as MainMenu, which has no host.
    return handler ? handler->currentState : GameState::MainMenu;
}

GiftPanelHost* GiftScreens::Host(GameState mode) {
    switch (mode) {
        case GameState::ChapterMode: return ComponentSlot<GiftPanelHost, int(GameState::ChapterMode)>::Get();
        case GameState::OnlineMode: return ComponentSlot<GiftPanelHost, int(GameState::OnlineMode)>::Get();
        case GameState::MainMenu: return nullptr;
    }
    return nullptr;
}

void GiftScreens::InterstitialAfterPanel() {
    // A value of 3 still returns; 4 is the first to pass.
    if (SectionSettings::LastWinLevel() <= 3) return;
    if (Bridge* bridge = Bridge::instance()) bridge->ShowInterstitial();
}
