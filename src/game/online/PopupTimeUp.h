#pragma once
#include "game/online/GameEndPopup.h"

// The popup of a game lost on time: a boss scored more than the player.
class PopupTimeUp : public GameEndPopup {
public:
    std::string TypeName() const override { return "PopupTimeUp"; }

protected:
    void OnOpening() override;
};
