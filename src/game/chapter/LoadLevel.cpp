/*
 * Loads the level collections and builds the picture of the frontier level. Awake fills the
 * resource records that everything else reads, so it must run before Load. Load then works once:
 * it numbers the levels, reads the current chapter's record, and creates the objects and hint path
 * for the stored frontier. The created objects are kept in four lists, one for each role in the
 * picture.
 */
#include "game/chapter/LoadLevel.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderPrefetch.h"
#include "game/core/SectionSettings.h"

namespace {

// Creates one object per template and records it. A positive visibility forces the object on, a
// negative one forces it off, and 0 keeps the template's own state.
void Build(const LevelPrefab::Templates& templates, engine::Transform* parent, std::vector<PrefabAttribute>& out,
           int visibility) {
    for (const auto& recipe : templates) {
        engine::GameObject* object = engine::Instantiate(recipe, parent);
        if (visibility > 0) object->SetActive(true);
        if (visibility < 0) object->SetActive(false);
        // Recorded after the switch above, so Record receives the object in its starting state.
        out.push_back(PrefabAttribute::Record(*object));
    }
}

nlohmann::json Names(const std::vector<PrefabAttribute>& list) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& a : list) names.push_back(a.gameObject ? a.gameObject->name() : "none");
    return names;
}

}  // namespace

LoadLevel* LoadLevel::instance() { return engine::SingleInstance<LoadLevel>::Get(); }

void LoadLevel::Awake() {
    engine::SingleInstance<LoadLevel>::Register(this, engine::InstancePolicy::LatestWins);
    // Resources that were set beforehand are kept; only the missing ones are loaded.
    if (!chapterLevelResources) {
        auto authored = ChapterLevelResources::Load();
        // A separate copy is needed because Load writes ids into this list.
        chapterLevelResources = std::make_shared<ChapterLevelResources>(*authored);
    }
    if (!animChapterLevelResources) animChapterLevelResources = AnimationChapterLevelResources::Load();
    if (!levelResources) levelResources = LevelResources::Load();
}

void LoadLevel::OnDestroy() { engine::SingleInstance<LoadLevel>::Unregister(this); }

void LoadLevel::Load() {
    // Later calls do nothing, so the picture isn't built a second time.
    if (loadedOnce_) return;
    loadedOnce_ = true;
    auto& levels = chapterLevelResources->listLevel;
    // The id becomes the position in the list, whatever the record held, because chapter and
    // progress arithmetic relies on it.
    for (size_t i = 0; i < levels.size(); ++i) levels[i].id = static_cast<int>(i);
    LoadChapterLevel(SectionSettings::CurrentChapter());
    LoadCurrentLevelPrefab();
    LoadCurrentLevelHint();
}

std::shared_ptr<const ChapterLevels> LoadLevel::LoadChapterLevel(int chapter) {
    curentChapterLevel = ChapterLevels::Load(chapter);
    return curentChapterLevel;
}

int LoadLevel::FrontierIndex() const {
    const int count = static_cast<int>(chapterLevelResources->listLevel.size());
    // A stored index of 120 with 100 levels gives 99. An empty list gives 0, which is no valid
    // index there, so callers check for that first.
    return std::clamp(SectionSettings::LastProcessingLevel(), 0, std::max(0, count - 1));
}

void LoadLevel::LoadCurrentLevelPrefab() {
    // Emptied before anything can fail, so a missing picture leaves no entries from an earlier
    // one.
    listPrefab.clear();
    listObjBefore.clear();
    listObjAfter.clear();
    listItem.clear();
    if (chapterLevelResources->listLevel.empty()) return;
    const Level& level = chapterLevelResources->listLevel[static_cast<size_t>(FrontierIndex())];
    // The picture is chosen by originalID, not by the level's place in the journey.
    currentLevelPrefab = LevelPrefab::Load(level.originalID);
    if (!currentLevelPrefab) return;
    engine::Transform* under = parent ? &parent->transform() : nullptr;
    Build(currentLevelPrefab->listPrefab, under, listPrefab, 0);
    // The before parts start visible and the after parts hidden, while the fixed rest and the item
    // keep their templates' state.
    Build(currentLevelPrefab->objBefore, under, listObjBefore, 1);
    Build(currentLevelPrefab->objAfter, under, listObjAfter, -1);
    Build(currentLevelPrefab->item, under, listItem, 0);
    // The level's picture is drawn the first time on this frame: its pictures made side by side.
    if (parent) engine::RenderPrefetch::Request(*parent);
}

void LoadLevel::LoadCurrentLevelHint() {
    if (chapterLevelResources->listLevel.empty()) return;
    // Uses the same frontier index as the picture, so the hint and the picture belong to one
    // level.
    currentLevelHint = chapterLevelResources->listLevel[static_cast<size_t>(FrontierIndex())].HintPath();
}

const std::string& LoadLevel::GetSkeletonData(TypeAnimChapter type) const {
    switch (type) {
        case TypeAnimChapter::Type2: return skeletonDataType2;
        case TypeAnimChapter::Type3: return skeletonDataType3;
        case TypeAnimChapter::Type5: return skeletonDataType5;
        // Type1 data also serves any type without a case of its own.
        default: return skeletonDataType1;
    }
}

void LoadLevel::WriteState(nlohmann::json& out) const {
    // Here -1 means that no record is loaded.
    out["curentChapterLevel"] = curentChapterLevel ? curentChapterLevel->id : -1;
    out["currentLevelPrefab"] = currentLevelPrefab ? currentLevelPrefab->id : -1;
    out["currentLevelHint"] = currentLevelHint;
    out["skeletonDataType1"] = skeletonDataType1;
    out["skeletonDataType2"] = skeletonDataType2;
    out["skeletonDataType3"] = skeletonDataType3;
    out["skeletonDataType5"] = skeletonDataType5;
    out["parent"] = parent ? parent->name() : "";
    out["chapterLevelResources"] = chapterLevelResources ? chapterLevelResources->listLevel.size() : 0;
    out["animChapterLevelResources"] = animChapterLevelResources ? animChapterLevelResources->listChapterLevels.size() : 0;
    out["levelResources"] = levelResources ? levelResources->listLevel.size() : 0;
    out["listPrefab"] = Names(listPrefab);
    out["listObjBefore"] = Names(listObjBefore);
    out["listObjAfter"] = Names(listObjAfter);
    out["listItem"] = Names(listItem);
}
