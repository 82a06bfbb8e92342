#pragma once

class Level;

// The win popup of the chapter screen (WinPopup fills this role through
// ComponentSlot<WinPopupScreen>); without one the next level follows the success sequence.
class WinPopupScreen {
public:
    virtual ~WinPopupScreen() = default;
    virtual void OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) = 0;
    // The success sequence of a level of `chapter` has begun: what the opening shows is built
    // now and its pictures are made ahead, so that the popup's first frame is an ordinary one.
    virtual void Prepare(int chapter) = 0;
    // A level of `chapter` is shown: the chapter's animation is read on a worker meanwhile, so
    // that Prepare, on the frame of the match, finds it read.
    virtual void ReadAhead(int chapter) = 0;
};
