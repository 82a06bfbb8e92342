#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A panel that drops in on its card's skeletal animation over a dimmed backdrop: its items fade
// in just after it shows, and it hides once the card's closing animation has played. A close
// request counts only once the opening animation has finished; Escape closes it too. An
// animated title may replay its idle animation 5 s after each run.
class AnimatedPanel : public engine::Component {
public:
    static constexpr float kBackdropOpacity = 200.f / 255.f;
    static constexpr float kBackdropSeconds = 0.2f;
    static constexpr float kRevealDelay = 0.1f;
    static constexpr float kRevealSeconds = 0.1f;
    static constexpr float kTitleReplayDelay = 5;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string inAnim = "in", idleAnim = "idle", outAnim = "out";
    std::string boneFollow = "card";
    engine::Ref<engine::BoneFollower> boneFollowGraphic;
    engine::Ref<engine::SkeletonGraphic> textSkeletonGraphic;
    std::string textIdle2Anim = "idle2";
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    std::vector<engine::Ref<engine::SkeletonGraphic>> listSkeleton;
    // The dimmed backdrop behind the card.
    engine::Ref<engine::Image> background;
    bool isCompleteAnimOpen = false;

    bool IsShown() const { return gameObject().activeSelf(); }

    void Update() override;
    void WriteState(nlohmann::json& out) const override;

protected:
    // Shows the panel and plays its opening.
    void OpenPanel();
    // Plays the closing; false (and nothing happens) while the panel is not fully open.
    bool ClosePanel();
    // What Escape does: the panel's own close.
    virtual void OnEscape() = 0;
    virtual void OnOpened() {}
    virtual void OnHidden() {}

private:
    void Listen();
    void OnAnimationComplete(const std::string& animation);
    void OnTitleComplete();
    void Play(const std::string& animation, bool loop);
    void SetItemsOpacity(float alpha);
    engine::Routine RevealItems();
    engine::Routine FadeBackdrop(float from, float to);

    engine::RoutineHandle backdrop_, reveal_, titleReplay_;
    bool listening_ = false;
};
