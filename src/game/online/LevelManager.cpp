/*
 * Keeps one game's words and builds the current one. Awake resets the shared position and claims
 * the Online target slot, Start draws the words and loads the first, and CleanLevel takes down
 * what OnLoadLevel built. The static id selects the word, so it outlives the component and is
 * reset only by the instance that wins registration.
 */
#include "game/online/LevelManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "game/chapter/LevelResources.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/PictureSwap.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameState.h"
#include "game/online/GameController.h"

namespace {
using Registry = engine::SingleInstance<LevelManager>;
using TargetSlot = ComponentSlot<RecognitionTarget, int(GameState::OnlineMode)>;

std::vector<Level> OnlineLevelList() {
    // Reuses the list the chapter loader already holds and loads it from resources only when there
    // is no loader or it has no list. Either way the caller gets its own copy, which BuildWordList
    // may renumber.
    if (LoadLevel* loader = LoadLevel::instance(); loader && loader->levelResources) {
        return loader->levelResources->listLevel;
    }
    return LevelResources::Load()->listLevel;
}
}  // namespace

LevelManager* LevelManager::instance() { return Registry::Get(); }

void LevelManager::Awake() {
    if (!Registry::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    id = 0;
    TargetSlot::Register(this, *this);
}

void LevelManager::Start() {
    if (!registered_) return;
    BuildWordList(OnlineLevelList());
    OnLoadLevel();
}

void LevelManager::OnDestroy() {
    // A duplicate that lost registration never filled the slot, so it must not empty it either.
    if (!registered_) return;
    TargetSlot::Unregister(this);
    Registry::Unregister(this);
}

void LevelManager::BuildWordList(std::vector<Level> onlineLevels) {
    listLevel = std::move(onlineLevels);
    // Here id becomes the index in this list; originalID stays untouched and still finds the
    // prefab.
    for (size_t i = 0; i < listLevel.size(); ++i) listLevel[i].id = static_cast<int>(i);
    tempListLevel = listLevel;
    levelOfTimesPlay.clear();
    // The draw cannot exceed the list: with lvOfTimesPlay 30 and 12 levels, words is 12. A
    // negative setting gives 0.
    const int words = std::clamp(lvOfTimesPlay, 0, static_cast<int>(listLevel.size()));
    if (words < lvOfTimesPlay) {
        engine::Log::Warning("Online game of {} words from a list of {} levels", lvOfTimesPlay, listLevel.size());
    }
    for (int i = 0; i < words; ++i) {
        // The bound is read anew on each pass because the list shrinks by one. Erasing the drawn
        // level is what keeps the same list entry from being drawn twice.
        const int at = engine::Random::Range(0, static_cast<int>(tempListLevel.size()));
        levelOfTimesPlay.push_back(tempListLevel[static_cast<size_t>(at)]);
        tempListLevel.erase(tempListLevel.begin() + at);
    }
    if (levelOfTimesPlay.empty()) engine::Log::Error("Online mode has no word to play");
}

const Level* LevelManager::WordAt(int position) const {
    if (levelOfTimesPlay.empty()) return nullptr;
    // With 30 words, position 35 gives entry 29 and -1 gives entry 0. The pointer leads into
    // levelOfTimesPlay, so it must not be kept across a BuildWordList call.
    return &levelOfTimesPlay[static_cast<size_t>(std::clamp(position, 0, static_cast<int>(levelOfTimesPlay.size()) - 1))];
}

void LevelManager::OnLoadLevel() {
    if (GameController* controller = GameController::instance()) controller->hasChangePerfectTerms = false;
    const Level* word = WordAt(id);
    if (!word) return;
    // WordAt clamps only its own argument; writing the clamped value back keeps the shared id in
    // step with the word shown.
    id = std::clamp(id, 0, static_cast<int>(levelOfTimesPlay.size()) - 1);
    keyword = word->keyword;
    keywordLocalize = engine::Localization::GetTranslation(word->keywordTerms);
    keywordTerms = word->keywordTerms;
    currentLevelPrefab = GetLevelPrefab(word->originalID);
    if (currentLevelPrefab) {
        // Without a parent the picture is built under no transform. The four lists filled here are
        // the ones CleanLevel destroys and ChangAnim works on.
        PictureSwap::Build(*currentLevelPrefab, parent ? &parent->transform() : nullptr, listPrefab, listObjBefore,
                           listObjAfter, listItem);
    }
    levelSprite = GetLevelHint(word->hintName);
    if (Hint) {
        Hint->sprite = levelSprite;
        // Comes after the sprite is assigned, since the native size is taken from the current
        // sprite.
        Hint->SetNativeSize();
    }
}

void LevelManager::CleanLevel() {
    PictureSwap::DestroyAll(listItem);
    PictureSwap::DestroyAll(listPrefab);
    PictureSwap::DestroyAll(listObjBefore);
    PictureSwap::DestroyAll(listObjAfter);
    if (currentLevelPrefab) {
        // The prefab reference is dropped before the cache is cleared, so this component no longer
        // holds it at that point. With no prefab loaded the cache is left alone.
        currentLevelPrefab.reset();
        engine::Resources::ClearCache();
    }
}

void LevelManager::ChangAnim() {
    PictureSwap::ChangAnim(listItem, listObjBefore, listObjAfter, fadeObjBefore, fadeObjAfter);
}

std::shared_ptr<const LevelPrefab> LevelManager::GetLevelPrefab(int originalID) { return LevelPrefab::Load(originalID); }

// Only builds the resource path: "cat" gives "Hint/cat".
std::string LevelManager::GetLevelHint(const std::string& name) { return "Hint/" + name; }

std::optional<std::string> LevelManager::KeywordTermsOf(std::string_view word) const {
    // Searches the full level list, so a guess that is not among this game's drawn words can still
    // be matched to its terms.
    return FindKeywordTerms(listLevel, word);
}

void LevelManager::WriteState(nlohmann::json& out) const {
    out["id"] = id;
    out["lvOfTimesPlay"] = lvOfTimesPlay;
    out["limitKeyword"] = limitKeyword;
    out["listLevel"] = listLevel.size();
    nlohmann::json words = nlohmann::json::array();
    for (const Level& level : levelOfTimesPlay) words.push_back(level.keyword);
    out["levelOfTimesPlay"] = words;
    out["keyword"] = keyword;
    out["keywordLocalize"] = keywordLocalize;
    out["keywordTerms"] = keywordTerms;
    out["listItem"] = listItem.size();
    out["listObjBefore"] = listObjBefore.size();
    out["listObjAfter"] = listObjAfter.size();
    out["levelSprite"] = levelSprite;
}
