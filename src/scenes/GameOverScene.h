#pragma once

namespace scenes {

// The Online mode result screen, "GameOver": the ranking of the four entries, the player's
// level and experience bar, the coins earned and the way back to the menu.
class GameOverScene {
public:
    static void Build();
};

}  // namespace scenes
