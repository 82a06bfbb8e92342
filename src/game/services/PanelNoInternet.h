#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoneFollower;
class Graphic;
class SkeletonGraphic;
}  // namespace engine

// The panel that tells the player the recognizer could not be reached: it fades its contents
// in, plays its entrance, and closes with its exit animation when either OK button is tapped.
class PanelNoInternet : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kDimAlpha = 0.6f;
    static constexpr float kDimSeconds = 0.2f;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string inAnim = "in";
    std::string idleAnim = "idle";
    std::string outAnim = "out";
    engine::Ref<engine::BoneFollower> boneFollowGraphic;
    std::string boneFollow;
    engine::Ref<engine::SkeletonGraphic> textSkeletonGraphic;
    std::string textIdle2Anim = "idle2";
    engine::Ref<engine::BoneFollower> textBoneFollower;
    std::string textBoneName;
    // The panel's images and texts.
    std::vector<engine::Ref<engine::Graphic>> listImage;
    std::vector<engine::Ref<engine::Graphic>> listText;
    // The dim over the screen behind the panel; it also keeps the board from taking strokes.
    engine::Ref<engine::Graphic> dim;
    engine::Ref<engine::SkeletonGraphic> buttonOK;
    std::string clickButtonAnim = "click";

    void OnOpen();
    void OnClickLine();
    void OnClickContry();
    void OnClose();
    bool IsShown() const { return gameObject().activeSelf() && !closing_; }

    void Awake() override;
    std::string TypeName() const override { return "PanelNoInternet"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ClickOk();
    void FinishClose();
    void SetContentsAlpha(float alpha, float seconds);
    bool closing_ = false;
};
