#pragma once

namespace scenes {

// The first scene: it holds the game-wide objects and leads into the modes.
class MainMenuScene {
public:
    static void Build();
};

}  // namespace scenes
