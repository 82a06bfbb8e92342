#pragma once
#include "engine/core/Object.h"
#include "game/online/GameEndPopup.h"

// The popup of a won game: no boss scored more than the player. Confetti bursts as it opens.
class PopupYouWon : public GameEndPopup {
public:
    engine::Ref<engine::GameObject> effect;

    std::string TypeName() const override { return "PopupYouWon"; }

protected:
    void OnOpening() override;
};
