#pragma once

// What the stored chapter progress tells the chapter level manager (LevelMode::LevelManager
// fills this role while it exists, through ComponentSlot<ChapterLevelProgress>).
class ChapterLevelProgress {
public:
    virtual ~ChapterLevelProgress() = default;
    virtual void UpdateCurrentLevel(int level) = 0;
    virtual void UpdateLastProcessingLevel(int level) = 0;
    // Number of entries in the chapter level list.
    virtual int LevelListCount() const = 0;
};
