#pragma once

// The chapter level list (ListLevelPopup fills this role through ComponentSlot<LevelListScreen>):
// opened from the play screen's list button and once the whole journey is won.
class LevelListScreen {
public:
    virtual ~LevelListScreen() = default;
    virtual void OnOpen() = 0;
    virtual void Hide() = 0;
};
