#pragma once

class Level;

// The win popup of the chapter screen (WinPopup fills this role through
// ComponentSlot<WinPopupScreen>); without one the next level follows the success sequence.
class WinPopupScreen {
public:
    virtual ~WinPopupScreen() = default;
    virtual void OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) = 0;
    // Sets up, still hidden, the pictures the popup will show for this win (the chapter's
    // animation, the drawn object), so that they can be made before it opens.
    virtual void Prepare(const Level& won, int chapter) = 0;
};
