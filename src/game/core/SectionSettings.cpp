/*
 * Keeps game settings and chapter progress in PlayerPrefs, so nearly all state outlives the run
 * and each getter reads the store afresh. Named accessors serve the progress, language and
 * challenger values, and the chapter numbers are worked out from two of them. The generic Read
 * functions take any key and look up its default in one constant table. Setting the current or
 * last processing level also passes the value to the chapter level manager, if one is registered.
 */
#include "game/core/SectionSettings.h"

#include <array>
#include <cctype>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/ChapterLevelProgress.h"
#include "game/core/ComponentSlot.h"

using engine::PlayerPrefs;

namespace {

using K = StoredKeyKind;

// Fields follow StoredKey's order: key, kind, number default, text default, owner, numbered,
// written on first read. The named accessors below carry their own defaults, so a change to
// "English" or "Score last match: 0" here must be made there too, or ReadString and the accessor
// will disagree.
constexpr std::array kStoredKeys{
    StoredKey{"LastWinLevelKey", K::Int, 0, "", "chapter progress"},
    StoredKey{"CurrentLevelKey", K::Int, 0, "", "chapter progress"},
    StoredKey{"LastProcessingLevelKey", K::Int, 0, "", "chapter progress"},
    StoredKey{"LevelsCountKey", K::Int, 0, "", "chapter progress", false, true},
    StoredKey{"CurrentLanguageKey", K::String, 0, "English", "settings panel"},
    StoredKey{"ChallengerKey", K::String, 0, "Score last match: 0", "online round and game over"},
    StoredKey{"TimeIngamePlayOnline", K::Int, 0, "", "online round, services facade"},
    StoredKey{"isUnlockedOnline", K::String, 0, "", "main menu, online unlock"},
    StoredKey{"FirstOpent", K::Bool, 0, "", "main menu"},
    StoredKey{"data", K::String, 0, "Null", "player profile"},
    StoredKey{"data_damaged", K::String, 0, "", "player profile", true},
    StoredKey{"CurrentPenUseKey", K::Int, 0, "", "player profile"},
    StoredKey{"SoundEnable", K::Bool, 1, "", "settings panel"},
    StoredKey{"MusicEnable", K::Bool, 1, "", "settings panel"},
    StoredKey{"isSound6", K::Int, 0, "", "sound controller"},
    StoredKey{"isMusic6", K::Int, 0, "", "sound controller"},
    StoredKey{"RateKey", K::Bool, 0, "", "rating prompt"},
    StoredKey{"tutorial1", K::Bool, 0, "", "tutorial"},
    StoredKey{"tutorial2", K::Bool, 0, "", "tutorial"},
    StoredKey{"tutorial3", K::Bool, 0, "", "tutorial"},
    StoredKey{"SkipAnim", K::Bool, 0, "", "chapter introduction", true},
    StoredKey{"CountryCodeDataKey", K::String, 0, "", "opponents and countries"},
    StoredKey{"CROSS_TOTAL", K::Int, 0, "", "cross-promotion"},
    StoredKey{"adsInfor", K::String, 0, "", "cross-promotion", true},
};

// True only for the entry's key followed by one or more digits: for "SkipAnim", "SkipAnim3"
// passes, while "SkipAnim" itself and "SkipAnimX" fail. The bare key is left to the equality test
// in FindStoredKey.
bool IsNumberedForm(std::string_view key, const StoredKey& entry) {
    if (!entry.numbered || key.size() <= entry.key.size() || !key.starts_with(entry.key)) return false;
    for (char c : key.substr(entry.key.size())) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

ChapterLevelProgress* LevelManager() { return ComponentSlot<ChapterLevelProgress>::Get(); }

}  // namespace

int SectionSettings::LastWinLevel() { return PlayerPrefs::GetInt(LastWinLevelKey, 0); }
void SectionSettings::LastWinLevel(int value) { PlayerPrefs::SetInt(LastWinLevelKey, value); }

int SectionSettings::CurrentLevel() { return PlayerPrefs::GetInt(CurrentLevelKey, 0); }
void SectionSettings::CurrentLevel(int value) {
    PlayerPrefs::SetInt(CurrentLevelKey, value);
    // The value is stored before the manager hears of it, so a manager that reads CurrentLevel
    // during the update gets the new one.
    if (auto* manager = LevelManager()) manager->UpdateCurrentLevel(value);
}

int SectionSettings::LastProcessingLevel() { return PlayerPrefs::GetInt(LastProcessingLevelKey, 0); }
void SectionSettings::LastProcessingLevel(int value) {
    PlayerPrefs::SetInt(LastProcessingLevelKey, value);
    if (auto* manager = LevelManager()) manager->UpdateLastProcessingLevel(value);
}

int SectionSettings::ListLevelCount() {
    if (!PlayerPrefs::HasKey(LevelsCountKey)) {
        auto* manager = LevelManager();
        // The last index is one less than the count: a list of 30 levels stores 29. With no
        // manager or an empty list nothing is stored, so the call returns 0 and a later call tries
        // again. Once the key exists, a changed list no longer alters it.
        if (manager && manager->LevelListCount() > 0) PlayerPrefs::SetInt(LevelsCountKey, manager->LevelListCount() - 1);
    }
    return PlayerPrefs::GetInt(LevelsCountKey, 0);
}
void SectionSettings::ListLevelCount(int value) { PlayerPrefs::SetInt(LevelsCountKey, value); }

std::string SectionSettings::CurrentLanguage() { return PlayerPrefs::GetString(CurrentLanguageKey, "English"); }
void SectionSettings::CurrentLanguage(const std::string& value) { PlayerPrefs::SetString(CurrentLanguageKey, value); }

std::string SectionSettings::ChallengerText() { return PlayerPrefs::GetString(ChallengerKey, "Score last match: 0"); }
void SectionSettings::ChallengerText(const std::string& value) { PlayerPrefs::SetString(ChallengerKey, value); }

// Chapters hold ten levels counted from 0, so level 23 is in chapter 2 at position 3.
int SectionSettings::CurrentChapter() { return CurrentLevel() / 10; }
int SectionSettings::LastChapter() { return LastProcessingLevel() / 10; }
int SectionSettings::CurrentIndexLevelInChapter() { return LastProcessingLevel() % 10; }

std::span<const StoredKey> SectionSettings::StoredKeys() { return kStoredKeys; }

const StoredKey* SectionSettings::FindStoredKey(std::string_view key) {
    for (const auto& entry : kStoredKeys) {
        if (entry.key == key || IsNumberedForm(key, entry)) return &entry;
    }
    return nullptr;
}

int SectionSettings::ReadInt(std::string_view key) {
    const StoredKey* entry = FindStoredKey(key);
    // The table only supplies the default; the value is read under the full key, so each numbered
    // form keeps its own value.
    return PlayerPrefs::GetInt(key, entry ? entry->intDefault : 0);
}

bool SectionSettings::ReadBool(std::string_view key) {
    const StoredKey* entry = FindStoredKey(key);
    // A missing key is handled apart so that the table's default applies, as with "SoundEnable",
    // which reads true until written. A stored value counts as true only when it is exactly 1.
    if (!PlayerPrefs::HasKey(key)) return entry && entry->intDefault == 1;
    return PlayerPrefs::GetInt(key, 0) == 1;
}

std::string SectionSettings::ReadString(std::string_view key) {
    const StoredKey* entry = FindStoredKey(key);
    return PlayerPrefs::GetString(key, entry ? entry->textDefault : std::string_view{});
}

void SectionSettings::WriteBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
