#pragma once

// The mode the player is in; the game-wide handler holds it.
enum class GameState : int {
    MainMenu = 0,
    OnlineMode = 1,
    ChapterMode = 2,
};
