#pragma once

class Level;

// The win popup of the chapter screen (WinPopup fills this role through
// ComponentSlot<WinPopupScreen>); without one the next level follows the success sequence.
class WinPopupScreen {
public:
    virtual ~WinPopupScreen() = default;
    virtual void OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) = 0;
};
