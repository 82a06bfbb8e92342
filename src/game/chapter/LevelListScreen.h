#pragma once

// The chapter level list, opened once the whole journey is won (it fills this role through
// ComponentSlot<LevelListScreen>).
class LevelListScreen {
public:
    virtual ~LevelListScreen() = default;
    virtual void OnOpen() = 0;
};
