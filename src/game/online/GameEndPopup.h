#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

// The popup that ends an Online game: its card's skeletal animation swings it in, rests and
// takes it away, and then the game goes on to the result screen (the main menu while there is
// none). Once the card has landed, Escape or its button goes on at once; a tap while it drops
// in (a finger still drawing at the buzzer) is not taken for one.
class GameEndPopup : public engine::Component {
public:
    static constexpr double kTextsInDelay = 0.05, kTextsOutDelay = 0.25;
    static constexpr float kTextsInSeconds = 0.1f;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string inAnim = "in", idleAnim = "idle", outAnim = "out";
    std::vector<engine::Ref<engine::Text>> listText;

    void OnOpen();
    // Leaves for the result screen now, once the card has landed.
    void Continue();
    // The animation playing ("done" once the popup has gone on).
    const std::string& phase() const { return phase_; }

    void Update() override;
    void WriteState(nlohmann::json& out) const override;

protected:
    // The popup's own sound and effects as it opens.
    virtual void OnOpening() = 0;

private:
    void Listen();
    void Play(const std::string& animation);
    void OnAnimationComplete(const std::string& animation);
    void SetTextOpacity(float alpha, float seconds);
    void Leave();

    engine::RoutineHandle texts_;
    std::string phase_;
    bool listening_ = false;
    bool leaving_ = false;
    bool landed_ = false;
};
