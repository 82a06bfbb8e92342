#pragma once
#include <span>
#include <string>
#include <string_view>

#include "game/core/StoredKey.h"

// Scene names, the stored chapter progress and the table of every stored preference key.
class SectionSettings {
public:
    // Scene names.
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* GamePlay = "GamePlay";
    static constexpr const char* GamePlayLevelMode = "GamePlayLevelMode";
    static constexpr const char* GameOver = "GameOver";
    // Names of stored keys that other screens read directly.
    static constexpr const char* TimeIngamePlayOnline = "TimeIngamePlayOnline";
    static constexpr const char* isUnlockedOnline = "isUnlockedOnline";

    static constexpr const char* LastWinLevelKey = "LastWinLevelKey";
    static constexpr const char* CurrentLevelKey = "CurrentLevelKey";
    static constexpr const char* LastProcessingLevelKey = "LastProcessingLevelKey";
    static constexpr const char* LevelsCountKey = "LevelsCountKey";
    static constexpr const char* CurrentLanguageKey = "CurrentLanguageKey";
    static constexpr const char* ChallengerKey = "ChallengerKey";

    // Ids of the levels for which the surprise box and a pen unlock were last offered (not stored).
    static inline int idGetSupriseBox = 0;
    static inline int idUnlockPen = 0;

    static int LastWinLevel();
    static void LastWinLevel(int value);
    // Setting it also tells the chapter level manager.
    static int CurrentLevel();
    static void CurrentLevel(int value);
    // Setting it also tells the chapter level manager when one exists.
    static int LastProcessingLevel();
    static void LastProcessingLevel(int value);
    // Index of the last chapter level; stored from the level list when first read.
    static int ListLevelCount();
    static void ListLevelCount(int value);
    static std::string CurrentLanguage();
    static void CurrentLanguage(const std::string& value);
    static std::string ChallengerText();
    static void ChallengerText(const std::string& value);

    static int CurrentChapter();
    static int LastChapter();
    // Position of the level in progress within its chapter (from LastProcessingLevel).
    static int CurrentIndexLevelInChapter();

    // Every key the game stores, with its kind, default and owner.
    static std::span<const StoredKey> StoredKeys();
    // The table entry of a key ("SkipAnim3" finds the numbered "SkipAnim"); none when unknown.
    static const StoredKey* FindStoredKey(std::string_view key);

    // Reads with the table's default for the key (0, false or empty text for unknown keys).
    static int ReadInt(std::string_view key);
    static bool ReadBool(std::string_view key);
    static std::string ReadString(std::string_view key);
    static void WriteBool(std::string_view key, bool value);
};
