#pragma once
#include "GameOptions.h"

// Sets up the player's data, the engine and the game's scenes, then runs the frame loop
// in a window or headless.
class GameApp {
public:
    explicit GameApp(GameOptions options) : options_(std::move(options)) {}
    int Run();

private:
    void PrepareData();
    int RunHeadless();
    int RunWindow();

    GameOptions options_;
};
