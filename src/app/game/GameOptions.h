#pragma once
#include <optional>
#include <string>

// The game's command line.
struct GameOptions {
    bool headless = false;
    std::string dataDir;
    std::optional<unsigned> seed;
    int width = 0;   // 0: the default for the mode (540 x 960 window, 1080 x 1920 headless)
    int height = 0;
    int fps = 60;
    std::string script;
    std::string recognizer = "offline";
    std::string recognizerUrl;
    std::string servicesSettings;

    // Parses argv; returns an exit status when the program should stop (help, bad option).
    std::optional<int> Parse(int argc, char** argv);
};
