#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelPrefab.h"
#include "game/core/ChapterLevelProgress.h"
#include "game/drawing/RecognitionTarget.h"

namespace LevelMode {

// The chapter level sequence with every level's state (passed, open, locked), the current and
// the frontier level, and the stored progress that a win moves forward.
class LevelManager : public engine::Component, public ChapterLevelProgress, public RecognitionTarget {
public:
    std::int32_t LimitKeyWord = 3;
    std::vector<Level> levels;
    std::vector<ChapterLevels> chapterLevels;
    bool loaded = false;
    Level* currentLevel = nullptr;
    Level* lastProcessingLevel = nullptr;

    // The registered manager; when none is registered, the first live one found.
    static LevelManager* instance();
    static void ReleaseInstance();

    // Registers, loads, and starts the visit at the stored frontier.
    void Awake() override;
    void OnDestroy() override;

    void Load();
    void UpdateCurrentLevel(int index) override;
    void UpdateLastProcessingLevel(int index) override;
    int LevelListCount() const override { return static_cast<int>(levels.size()); }
    void WinCurrentLevel();
    void NextLevelData();

    Level* GetCurrentLevel() const { return currentLevel; }
    Level* GetLastProcessingLevel() const { return lastProcessingLevel; }
    Level* GetLastestPassedLevel();
    bool IsPlayLastLevel() const;
    bool PassedLastLevel() const;
    int GetCurrentProcessingChapterIndex() const;
    const ChapterLevels* GetchapterLevel(int chapter) const;
    const ChapterLevels* getcurrentChapterLevel() const;
    std::string GetChapterName(int chapter) const;
    std::string GetChapterDataAsset(int chapter) const;
    std::string GetCurrentChapterDataAsset() const;
    std::vector<Level> LevelsWithChapter(int chapter) const;
    std::vector<Level> LevelsWithCurrentChapter() const;
    std::vector<Level> GetLevels(int chapter) const;
    Level* GetLevel(int id);
    int GetLastPassedLevelIndex(int chapter) const;
    bool IsChapterHasPassed(int chapter) const;
    static std::shared_ptr<const LevelPrefab> GetLevelPrefab(int originalID);
    static std::string GetLevelHint(const std::string& name);

    // RecognitionTarget.
    std::string TargetKeyword() const override;
    int GuessLimit() const override { return LimitKeyWord; }
    std::optional<std::string> KeywordTermsOf(std::string_view keyword) const override;

    std::string TypeName() const override { return "LevelMode.LevelManager"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void GrowWithLevelList(int last);
    void BuildLevelStates(int frontier, int lastWon, int last);
};

}  // namespace LevelMode
