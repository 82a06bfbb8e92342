#pragma once
#include <string>

// The play screen of a mode as the drawing board's answer check reaches it: GameChapterController
// in Chapter mode, GameController in Online mode, each registered for its mode through
// ComponentSlot<RecognitionScreen, int(GameState::...)>.
class RecognitionScreen {
public:
    virtual ~RecognitionScreen() = default;
    // Whether recognition results count now (Chapter mode: `statusUser` is Play).
    virtual bool IsStatusPlay() const = 0;
    // Sets `doneCheck`: the drawing matched, the success sequence starts.
    virtual void SetDoneCheck() = 0;
    // Writes a comment into the screen's `result` text at once.
    virtual void ShowResult(const std::string& comment) = 0;
    // Closes the hint panel when it is on screen (PanelHint.OnClose).
    virtual void ClosePanelHintIfShown() = 0;
    // Opens `panelNoInternet` (PanelNoInternet.OnOpen), when the screen has one.
    virtual void OpenPanelNoInternet() = 0;
};
