/*
 * Declares the panel together with the slot, attachment and animation names that its skeleton data
 * must contain. OnOpen is the way in; the private methods run from there or from animation
 * completions.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The short thank-you after a rating: it pops up, stays a second and goes by itself.
class PanelThanksForRate : public engine::Component {
public:
    static constexpr float kStaySeconds = 1;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string dialogSlot = "dialog", dialogAttackment = "thanks";
    std::string inAnim = "in", idleAnim = "idle", outAnim = "out";
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;

    void OnOpen();

    std::string TypeName() const override { return "PanelThanksForRate"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void OnAnimationComplete(const std::string& animation);
    void Hide();

    // Pending wait before outAnim; stopped before a new one is stored.
    engine::RoutineHandle stay_;
    // Set once the completion listener is added, and not reset afterwards.
    bool listening_ = false;
};
