#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/SkeletonEventListener.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/LevelItemView.h"

// One chapter's card in the level list: its name, its animation held at the player's progress
// in the chapter, and its ten level buttons. Out of view its heavy content is switched off.
class ChapterItemView : public engine::Component {
public:
    engine::Ref<engine::Text> chapterNameText;
    // "Chapter 3" above the name.
    engine::Ref<engine::Text> chapterNumberText;
    std::string inAnim;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    engine::Ref<engine::GameObject> optimizeContainer;
    std::vector<engine::Ref<LevelItemView>> levelsItemView;
    std::int32_t chapterIndex = 0;
    float trackTime = 0;
    std::shared_ptr<const ChapterLevels> chapterLevel;
    bool showInUI = false;

    void Init(int chapterId);
    void Show(bool init);
    void Hide() { showInUI = false; }
    void ShowByOptimize();
    void HideByOptimize();
    void UpdateUI();
    bool IsPassed() const;
    void SetAnimTrackTime(bool init);

    void OnDestroy() override { events_.Stop(); }
    std::string TypeName() const override { return "ChapterItemView"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void OnAnimationEvent(const std::string& name, int lastPassed);
    void RestartChapterSound() const;
    bool HasSound() const { return chapterLevel && !chapterLevel->stringSoundAnim.empty(); }

    SkeletonEventListener events_;
};
