#pragma once

namespace scenes {

// The chapter screen: the picture above, the drawing board below, the word, the level label,
// the counters, the clear, hint and skip controls, the hint panel and the transitions.
class GamePlayLevelModeScene {
public:
    static void Build();
};

}  // namespace scenes
