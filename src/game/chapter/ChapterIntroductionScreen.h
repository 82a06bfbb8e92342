#pragma once

// The chapter introduction that follows a chapter's tenth level (LevelAnimationPopup fills this
// role through ComponentSlot<ChapterIntroductionScreen>); without one the next chapter's first
// level follows.
class ChapterIntroductionScreen {
public:
    virtual ~ChapterIntroductionScreen() = default;
    virtual void OnOpen() = 0;
};
