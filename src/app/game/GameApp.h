#pragma once
#include <memory>

#include "GameOptions.h"
#include "engine/platform/DataDirectoryLock.h"

// Sets up the player's data, the engine and the game's scenes, then runs the frame loop
// in a window or headless.
class GameApp {
public:
    explicit GameApp(GameOptions options) : options_(std::move(options)) {}
    // Exit status of a game that finds its data directory in use by another game.
    static constexpr int kDataDirectoryInUse = 3;

    int Run();

private:
    // False when another game holds the data directory.
    bool PrepareData();
    int RunHeadless();
    int RunWindow();

    GameOptions options_;
    std::unique_ptr<engine::DataDirectoryLock> dataLock_;
};
