#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The panel that shows the level's hint picture over the play screen. It can only be closed
// once its appearing animation has finished; a close request before that is lost.
class PanelHint : public engine::Component {
public:
    std::string inAnm = "in";
    std::string idleAnm = "idle";
    std::string outAnm = "out";
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    bool checkDoneIn = false;
    // The dimmed backdrop faded in behind the content.
    engine::Ref<engine::Image> background;

    // The screen that owns the panel: whether a match is pending (opening is refused then),
    // and what to do when the panel is shown, closing and hidden.
    std::function<bool()> isMatchPending;
    std::function<void()> onShown, onClosing, onHidden;

    static constexpr float kBackdropOpacity = 200.f / 255.f;

    void OnOpen();
    void OnClose();
    bool IsShown() const { return gameObject().activeSelf(); }

    void Awake() override;
    std::string TypeName() const override { return "PanelHint"; }
    void WriteState(nlohmann::json& out) const override;

private:
    engine::Routine RevealContent();
    engine::Routine FadeBackdrop(float from, float to);
    engine::Routine HideAfterOut();
    void OnAnimationComplete(const std::string& animation);
    void Play(const std::string& animation, bool loop);

    engine::RoutineHandle backdrop_;
    bool listening_ = false;
};
