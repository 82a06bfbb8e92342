#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/drawing/TutorialSteps.h"

// The chapter tutorial: one animated pointer shown at authored anchors. Step 1 (first level)
// circles over the board and then shows a stroke; step 2 (after the first failed drawing) taps
// the clear button; step 3 (after the fifth) taps the hint button, mirrored. Each step is shown
// at most once per scene and, once finished, never again (stored "tutorial1".."tutorial3").
class TutorialController : public engine::Component, public TutorialSteps {
public:
    static constexpr float kPointerScale = 0.8f;
    static constexpr double kFadeInDelay = 0.25;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr double kFirstPhaseSeconds = 4;

    engine::Ref<engine::SkeletonGraphic> currentAnim;
    engine::Ref<engine::GameObject> TransParentLevel1, TransParentLevel1_1, TransParentLevel2, TransParentLevel3;
    bool isShowLevel1 = false;
    bool isShowLevel2 = false;
    bool isShowLevel3 = false;

    static TutorialController* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowTutorialLevel1();
    void ShowTutorialLevel2() override { ShowStep(2); }
    void ShowTutorialLevel3() override { ShowStep(3); }
    void HideTutorialLevel1() override { FinishStep(1); }
    void HideTutorialLevel2() override { FinishStep(2); }
    void HideTutorialLevel3() override { FinishStep(3); }
    void HideTutorialPointer1() override;

    static std::string FlagKey(int step) { return "tutorial" + std::to_string(step); }

    std::string TypeName() const override { return "TutorialController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowStep(int step);
    void FinishStep(int step);
    void HidePointer();
    void PlaceAt(const engine::Ref<engine::GameObject>& anchor);
    void StartSecondPhase();
    bool& Shown(int step);
    void StopPending();

    bool registered_ = false;
    engine::RoutineHandle fadeIn_, secondPhase_;
};
