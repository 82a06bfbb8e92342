#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class BoneFollower;
class GameObject;
class SkeletonGraphic;
}  // namespace engine
class GiftAttention;
class GiftPanelHost;

// The level-up panel's look: its opening animations, the particle burst of a claim and its
// closing through the screen that opened it.
class PanelLevelUp : public engine::Component {
public:
    static constexpr float kNoThankDelay = 3;
    static constexpr float kNoThankGrow = 0.25f;
    static constexpr float kCloseDelay = 1;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string inAnim = "in", idleAnim = "idle", outAnim = "out";
    engine::Ref<engine::SkeletonGraphic> getItSkeletonGraphic;
    std::string getItIdleAnim = "idle", getItIdle1Anim = "idle2";
    engine::Ref<engine::BoneFollower> boneFollower;
    std::string bone1 = "bone1", bone2 = "bone2";
    engine::Ref<engine::GameObject> noThankObj;
    engine::Ref<engine::GameObject> posParticle;

    // The panel as the opening screens copy it: claim and decline buttons wired, hidden.
    static std::shared_ptr<const engine::Template> MakeTemplate();

    void Awake() override;
    void Start() override;

    void OnOpen();
    void OnClickButton();
    void OnClose();
    void OnNoThankClick();

    std::string TypeName() const override { return "PanelLevelUp"; }
    void WriteState(nlohmann::json& out) const override;

private:
    engine::Routine GrowNoThankLater();
    engine::Routine CloseLater();
    GiftAttention* Attention() const;
    static GiftPanelHost* Host();

    bool closing_ = false;
};
