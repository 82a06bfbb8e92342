#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterIntroductionScreen.h"
#include "game/chapter/ChapterLevels.h"
#include "game/ui/SkeletonEventListener.h"

class WorldMapPopup;

// The first half of a chapter's introduction: the chapter's animation fades in with its name and
// tune, runs up to the frontier level's mark, slows down there, and hands over to the world map.
// It runs in the chapter screen (OnOpen, after a chapter's tenth level) and in the main menu
// (ShowPanelLevelAnimationPopup, entering a chapter at its first level).
class LevelAnimationPopup : public engine::Component, public ChapterIntroductionScreen {
public:
    static constexpr double kSkipButtonDelay = 2;
    static constexpr float kSlowTimeScale = 0.05f;

    engine::Ref<engine::Text> txtNameChapter;
    engine::Ref<engine::SkeletonGraphic> AnimLevel;
    float timeSlow = 3;
    std::int32_t currentIdChapter = 0;
    std::int32_t currrentIdLevelInChapter = 0;
    std::shared_ptr<const ChapterLevels> currentchapterLevel;
    engine::Ref<engine::GameObject> btnSkip;
    engine::Ref<engine::CanvasGroup> group;
    // The world map that follows, in the same scene.
    engine::Ref<WorldMapPopup> worldMapPopup;
    // The chapter screen's backdrop under the introduction; none in the main menu.
    engine::Ref<engine::GameObject> backdrop;
    // The main menu's entry also finishes its own cover transition.
    std::function<void()> onMenuEntry;

    void Awake() override;
    void OnDestroy() override;

    void OnOpen() override;
    void ShowPanelLevelAnimationPopup();
    // Has the pictures of the introduction and of the world map after it made ahead, while the
    // screen changes to it.
    void PrepareToOpen();
    void _btnSkipAnim();
    void OnClose();
    void LoadWorldMapPopup();
    bool IsShown() const { return gameObject().activeSelf(); }

    std::string TypeName() const override { return "LevelAnimationPopup"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Open(bool fromMenu);
    void OnMark(const std::string& eventName);
    // Fades out, then runs `then`; at most once per opening.
    void Leave(std::function<void(WorldMapPopup&)> then, bool stopSounds);
    void StopChapterSound() const;

    bool fromMenu_ = false;
    bool leaving_ = false;
    SkeletonEventListener events_;
    engine::RoutineHandle skipButton_, slowClose_;
};
