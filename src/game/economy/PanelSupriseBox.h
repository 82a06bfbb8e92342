#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class BoneFollower;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

// The surprise box's chest: its attention, opening and prize animations and its closing
// through the screen that opened it. The first one created is the registered one.
class PanelSupriseBox : public engine::Component {
public:
    static constexpr float kPause = 3;
    static constexpr float kNoThankGrow = 0.25f;
    static constexpr float kMoveSeconds = 1;

    engine::Ref<engine::SkeletonGraphic> giftBoxSkeletonGraphic;
    std::string idle = "idle", click = "click", in_idleAnim = "in_idle";
    engine::Ref<engine::SkeletonGraphic> openNowSkeletonGraphic;
    std::string openNowIdleAnim = "idle", openNowIdle2Anim = "idle2";
    engine::Ref<engine::BoneFollower> boneFollower;
    std::string bone1Name = "bone1", bone2Name = "bone2";
    engine::Ref<engine::GameObject> prize, portDown, portUp, portEffect;
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    engine::Ref<engine::GameObject> noThankObj;
    bool isOpenClick = false;
    engine::RoutineHandle coDelay;

    // The chest panel as the opening screens copy it, open and decline buttons wired.
    static std::shared_ptr<const engine::Template> MakeTemplate();
    static PanelSupriseBox* instance();

    void OnClick();
    void HidePanelSupriseBox();
    void OnClose();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PanelSupriseBox"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void PlayIdle();
    engine::Routine IdleAgainLater();
    engine::Routine GrowNoThankLater();
    void OpeningDone();
    class GiftAttention* Attention() const;

    bool closing_ = false;
};
