#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "PlayerMonkey.h"
#include "ShownProgress.h"

// Lives of the game on one data directory, each ended by SIGKILL at a random moment while the
// monkey plays; every restart is held against the last progress the game showed.
class CrashTest {
public:
    struct Settings {
        int kills = 50;
        unsigned seed = 1;
        std::filesystem::path dataDir;
        int maxMovesPerLife = 40;
        int maxKillDelayMs = 300;  // real time between the last command and the kill
        bool verbose = false;      // print every move
    };
    struct Result {
        int kills = 0;
        int quits = 0;  // lives the player ended from the game itself
        int moves = 0;
        int levelsWon = 0;
        int pensUnlocked = 0;
        std::vector<std::string> faults;  // empty when every restart kept everything
    };

    explicit CrashTest(Settings settings);
    Result Run();

private:
    void Life(int number, Result& result);
    void CheckRestart(const ShownProgress& now, int life, Result& result);

    Settings settings_;
    std::mt19937 random_;
    PlayerMonkey monkey_;
    ShownProgress shown_;
    bool anyShown_ = false;
    ShownProgress first_;
};
