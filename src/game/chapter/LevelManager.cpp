/*
 * Combines the journey's level list with the progress indices stored in SectionSettings. Awake
 * registers the manager, then Load copies the lists from LoadLevel, which must be awake by then,
 * fits the stored progress to the list length and derives each level's flags. currentLevel and
 * lastProcessingLevel point into the levels vector, so it must not be resized while they are in
 * use. A win moves the stored indices on, and the two pointers follow through the Update methods.
 * Chapters are blocks of ten levels, found by dividing an id by 10.
 */
#include "game/chapter/LevelManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/chapter/LoadLevel.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameState.h"
#include "game/core/SectionSettings.h"

namespace LevelMode {

namespace {
using Registry = engine::SingleInstance<LevelManager>;
using TargetSlot = ComponentSlot<RecognitionTarget, int(GameState::ChapterMode)>;
}  // namespace

LevelManager* LevelManager::instance() { return Registry::Get(); }

void LevelManager::ReleaseInstance() {
    if (LevelManager* manager = Registry::Get()) {
        manager->levels.clear();
        // Both pointers refer to elements of the list just cleared, so they must go with it.
        manager->currentLevel = nullptr;
        manager->lastProcessingLevel = nullptr;
        manager->loaded = false;
        Registry::Unregister(manager);
    }
}

void LevelManager::Awake() {
    Registry::Register(this, engine::InstancePolicy::FirstWins);
    ComponentSlot<ChapterLevelProgress>::Register(this, *this);
    TargetSlot::Register(this, *this);
    Load();
    // With no levels there is nothing to fit the progress to, so the stored values stay untouched.
    if (!loaded) return;
    SectionSettings::CurrentLevel(SectionSettings::LastProcessingLevel());
    // Sets the frontier pointer only; currentLevel stays null until UpdateCurrentLevel is called.
    UpdateLastProcessingLevel(SectionSettings::LastProcessingLevel());
}

void LevelManager::OnDestroy() {
    ComponentSlot<ChapterLevelProgress>::Unregister(this);
    TargetSlot::Unregister(this);
    Registry::Unregister(this);
}

void LevelManager::Load() {
    if (loaded) return;
    LoadLevel* loader = LoadLevel::instance();
    // The list is copied, so the flags set here don't reach the loader's own records.
    if (loader && loader->chapterLevelResources) levels = loader->chapterLevelResources->listLevel;
    if (loader && loader->animChapterLevelResources) chapterLevels = loader->animChapterLevelResources->listChapterLevels;
    if (levels.empty()) {
        // Clamping to an empty list would store -1 as the player's progress, for good.
        engine::Log::Error("No chapter level could be read; the stored progress is left as it is");
        return;
    }
    // The last index, not the count: 100 levels give 99. ListLevelCount stores this same number.
    const int last = static_cast<int>(levels.size()) - 1;
    // Must come before the frontier is read below, because it may move the stored frontier.
    GrowWithLevelList(last);
    // A stored index beyond a shortened list is pulled back to its last level.
    const int frontier = std::min(SectionSettings::LastProcessingLevel(), last);
    const int lastWon = std::min(SectionSettings::LastWinLevel(), last);
    SectionSettings::LastProcessingLevel(frontier);
    SectionSettings::LastWinLevel(lastWon);
    BuildLevelStates(frontier, lastWon, last);
    loaded = true;
}

// A player who had won the former last level moves onto the first level an update added.
void LevelManager::GrowWithLevelList(int last) {
    const int storedLast = SectionSettings::ListLevelCount();
    if (last == storedLast) return;
    const int frontier = SectionSettings::LastProcessingLevel();
    // True only when the former last level was both reached and won. With 99 stored for all three
    // values and a list that now ends at 119, the frontier moves to 100.
    if (frontier == SectionSettings::LastWinLevel() && frontier == storedLast) {
        SectionSettings::LastProcessingLevel(std::min(frontier + 1, last));
    }
    SectionSettings::ListLevelCount(last);
}

// Levels below the frontier are passed and those above it are locked. With frontier 12 and lastWon
// 11, levels 0 to 11 are passed and 12 is open. With both at the last index, that level is passed
// as well.
void LevelManager::BuildLevelStates(int frontier, int lastWon, int last) {
    for (int i = 0; i <= last; ++i) {
        Level& level = levels[static_cast<size_t>(i)];
        level.id = i;
        level.passed = i < frontier;
        level.progressing = false;
        if (i != frontier) continue;
        // Differing values mean the frontier level is still to be won. Index 0 is opened even when
        // lastWon is 0 too, so the first level can be played.
        if (frontier != lastWon || frontier == 0) {
            level.progressing = true;
        } else {
            level.passed = frontier == last;
        }
    }
}

void LevelManager::UpdateCurrentLevel(int index) {
    // An index past the end selects the last level. A negative one matches no id and leaves
    // currentLevel null.
    currentLevel = GetLevel(std::min(index, LevelListCount() - 1));
}

void LevelManager::UpdateLastProcessingLevel(int index) {
    if (levels.empty()) return;
    const int at = std::clamp(index, 0, LevelListCount() - 1);
    lastProcessingLevel = &levels[static_cast<size_t>(at)];
    // Opens the level whatever BuildLevelStates decided; its passed flag is left alone.
    lastProcessingLevel->progressing = true;
}

void LevelManager::WinCurrentLevel() {
    if (currentLevel) currentLevel->Win();
    NextLevelData();
}

// Moves the stored indices by one step. Winning at the frontier moves both, from 12 and 12 to 13
// and 13. Replaying level 5 with the frontier at 12 moves only the current index, to 6. At the
// last level neither changes.
void LevelManager::NextLevelData() {
    const int current = SectionSettings::CurrentLevel();
    const int frontier = SectionSettings::LastProcessingLevel();
    const int last = LevelListCount() - 1;
    if (current == frontier && current < last) {
        SectionSettings::CurrentLevel(current + 1);
        SectionSettings::LastProcessingLevel(frontier + 1);
    } else if (current < frontier) {
        SectionSettings::CurrentLevel(current + 1);
    }
}

// Goes by position: current level 12 gives level 11, while level 0 or no current level gives level
// 0. The pointer refers into the levels vector.
Level* LevelManager::GetLastestPassedLevel() {
    if (levels.empty()) return nullptr;
    const int id = currentLevel ? currentLevel->id : 0;
    return &levels[static_cast<size_t>(std::max(0, id - 1))];
}

// Comparing addresses works because currentLevel points at an element of this vector and not at a
// copy.
bool LevelManager::IsPlayLastLevel() const { return currentLevel && !levels.empty() && currentLevel == &levels.back(); }

bool LevelManager::PassedLastLevel() const { return !levels.empty() && levels.back().passed; }

int LevelManager::GetCurrentProcessingChapterIndex() const { return currentLevel ? currentLevel->id / 10 : 0; }

const ChapterLevels* LevelManager::GetchapterLevel(int chapter) const {
    if (chapter < 0 || chapter >= static_cast<int>(chapterLevels.size())) return nullptr;
    return &chapterLevels[static_cast<size_t>(chapter)];
}

const ChapterLevels* LevelManager::getcurrentChapterLevel() const {
    return GetchapterLevel(GetCurrentProcessingChapterIndex());
}

std::string LevelManager::GetChapterName(int chapter) const {
    const auto* record = GetchapterLevel(chapter);
    return record ? record->chaptername() : std::string();
}

// The chapter's animation type selects the skeleton data held by LoadLevel; without a chapter
// record or a loader the result is empty.
std::string LevelManager::GetChapterDataAsset(int chapter) const {
    const auto* record = GetchapterLevel(chapter);
    LoadLevel* loader = LoadLevel::instance();
    if (!record || !loader) return {};
    return loader->GetSkeletonData(record->typeAnimChapter);
}

std::string LevelManager::GetCurrentChapterDataAsset() const {
    return GetChapterDataAsset(GetCurrentProcessingChapterIndex());
}

// Returns copies, so changing them doesn't change the journey. Chapter 3 covers positions 30 to
// 39, cut short at the end of the list.
std::vector<Level> LevelManager::LevelsWithChapter(int chapter) const {
    std::vector<Level> out;
    for (int i = 10 * chapter; i < 10 * chapter + 10 && i < LevelListCount(); ++i) {
        // Skips the negative positions that a negative chapter would produce.
        if (i >= 0) out.push_back(levels[static_cast<size_t>(i)]);
    }
    return out;
}

std::vector<Level> LevelManager::LevelsWithCurrentChapter() const {
    return LevelsWithChapter(GetCurrentProcessingChapterIndex());
}

// Selects by id where LevelsWithChapter selects by position. The two agree for chapters from 0 up
// once BuildLevelStates has set each id to its position.
std::vector<Level> LevelManager::GetLevels(int chapter) const {
    std::vector<Level> out;
    std::copy_if(levels.begin(), levels.end(), std::back_inserter(out),
                 [chapter](const Level& level) { return level.id / 10 == chapter; });
    return out;
}

Level* LevelManager::GetLevel(int id) {
    auto found = std::find_if(levels.begin(), levels.end(), [id](const Level& level) { return level.id == id; });
    return found == levels.end() ? nullptr : &*found;
}

// The result counts from 0 within the chapter: if level 34 is the highest one passed in chapter 3,
// it is 4. A result of 0 can mean that the first level is passed or that none is.
int LevelManager::GetLastPassedLevelIndex(int chapter) const {
    const auto inChapter = LevelsWithChapter(chapter);
    int highest = 0;
    for (size_t i = 0; i < inChapter.size(); ++i) {
        if (inChapter[i].passed) highest = static_cast<int>(i);
    }
    return highest;
}

bool LevelManager::IsChapterHasPassed(int chapter) const {
    const auto inChapter = LevelsWithChapter(chapter);
    // Needs a full block of ten with its tenth level passed; the other nine are not checked.
    return inChapter.size() == 10 && inChapter.back().passed;
}

std::shared_ptr<const LevelPrefab> LevelManager::GetLevelPrefab(int originalID) { return LevelPrefab::Load(originalID); }

std::string LevelManager::GetLevelHint(const std::string& name) { return "Hint/" + name; }

std::string LevelManager::TargetKeyword() const { return currentLevel ? currentLevel->keyword : std::string(); }

std::optional<std::string> LevelManager::KeywordTermsOf(std::string_view keyword) const {
    return FindKeywordTerms(levels, keyword);
}

void LevelManager::WriteState(nlohmann::json& out) const {
    out["LimitKeyWord"] = LimitKeyWord;
    out["levels"] = levels.size();
    out["chapterLevels"] = chapterLevels.size();
    out["loaded"] = loaded;
    // Here -1 stands for no level, since real ids start at 0.
    out["currentLevel"] = currentLevel ? currentLevel->id : -1;
    out["keyword"] = currentLevel ? currentLevel->keyword : std::string();
    out["lastProcessingLevel"] = lastProcessingLevel ? lastProcessingLevel->id : -1;
}

}  // namespace LevelMode
