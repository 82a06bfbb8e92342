#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The popup that ends an Online game: its card swings in, rests, and leaves, and then the game
// goes on to the result screen (the main menu while there is none). Escape or its button goes
// on at once.
class GameEndPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> card;
    std::string inAnim = "in", idleAnim = "idle", outAnim = "out";
    float inSeconds = 0.35f, idleSeconds = 2.2f, outSeconds = 0.3f;
    std::vector<engine::Ref<engine::Text>> listText;

    void OnOpen();
    // Leaves for the result screen now.
    void Continue();
    const std::string& phase() const { return phase_; }

    void Update() override;
    void WriteState(nlohmann::json& out) const override;

protected:
    // The popup's own sound and effects as it opens.
    virtual void OnOpening() = 0;

private:
    engine::Routine Play();
    void SetTextOpacity(float alpha, float seconds);
    void Leave();

    engine::RoutineHandle playing_;
    std::string phase_;
    bool leaving_ = false;
};
