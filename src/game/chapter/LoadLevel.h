#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/chapter/AnimationChapterLevelResources.h"
#include "game/chapter/ChapterLevelResources.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/LevelResources.h"
#include "game/chapter/PrefabAttribute.h"
#include "game/chapter/TypeAnimChapter.h"

// Holds the chapter records and builds the frontier level's picture ahead of time, so that the
// first level of a visit is on screen without a pause. The latest one created is registered.
class LoadLevel : public engine::Component {
public:
    std::shared_ptr<const ChapterLevels> curentChapterLevel;
    std::shared_ptr<const LevelPrefab> currentLevelPrefab;
    std::string currentLevelHint;  // image resource path
    // The chapter-animation data sets, by resource path.
    std::string skeletonDataType1 = "Skeletons/Chapters/Type1";
    std::string skeletonDataType2 = "Skeletons/Chapters/Type2";
    std::string skeletonDataType3 = "Skeletons/Chapters/Type3";
    std::string skeletonDataType5 = "Skeletons/Chapters/Type5";
    engine::Ref<engine::GameObject> parent;
    std::shared_ptr<ChapterLevelResources> chapterLevelResources;
    std::shared_ptr<const AnimationChapterLevelResources> animChapterLevelResources;
    std::shared_ptr<const LevelResources> levelResources;
    std::vector<PrefabAttribute> listPrefab, listObjBefore, listObjAfter, listItem;

    static LoadLevel* instance();

    // Reads the authored records when the scene has not set them.
    void Awake() override;
    void Start() override { Load(); }
    void OnDestroy() override;

    void Load();
    std::shared_ptr<const ChapterLevels> LoadChapterLevel(int chapter);
    void LoadCurrentLevelPrefab();
    void LoadCurrentLevelHint();
    const std::string& GetSkeletonData(TypeAnimChapter type) const;

    // The stored frontier, clamped to the level list.
    int FrontierIndex() const;

    std::string TypeName() const override { return "LoadLevel"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool loadedOnce_ = false;
};
