#pragma once

namespace scenes {

// The Online mode screen, "GamePlay": the clock, the four entries with the bosses' canvases,
// the picture of the current word, the board with its controls, the hint panel and the two
// popups of time up.
class GamePlayScene {
public:
    static void Build();
};

}  // namespace scenes
