#pragma once

// The way back to the main menu from a mode's screen, once its curtain has closed: the menu
// scene loads with its music, the effects stop and the profile is saved.
class MenuNavigation {
public:
    static void ReturnToMainMenu();
};
