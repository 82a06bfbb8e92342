#pragma once
#include "game/core/GameState.h"

class GiftPanelHost;

// Where the reward panels find the screen that opened them and the ads that follow them.
class GiftScreens {
public:
    static GameState CurrentMode();
    // The opening screen of that mode, or of the current mode; none when it is gone.
    static GiftPanelHost* Host(GameState mode);
    static GiftPanelHost* Host() { return Host(CurrentMode()); }
    // An interstitial, once the player has won more than three chapter levels.
    static void InterstitialAfterPanel();
};
