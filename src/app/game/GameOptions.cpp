/*
 * Turns the command line into the option fields and checks what the parser library cannot: the
 * form of --size and the pairing of --headless with --script. An empty result means carry on,
 * while a number is the status to exit with.
 */
#include "GameOptions.h"

#include <CLI/CLI.hpp>
#include <regex>

std::optional<int> GameOptions::Parse(int argc, char** argv) {
    CLI::App app{"Doodle Atlas: draw the word, and the recognizer says what it sees."};
    std::string size;
    unsigned seedValue = 0;
    app.add_flag("--headless", headless, "run without a window on the virtual clock (needs --script)");
    app.add_option("--data-dir", dataDir, "where the player's data lives (default: $XDG_DATA_HOME/doodle-atlas)");
    auto* seedOption = app.add_option("--seed", seedValue, "seed of the random numbers, for a reproducible run");
    app.add_option("--size", size, "frame size WIDTHxHEIGHT (headless default 1080x1920, window 540x960)");
    app.add_option("--fps", fps, "frames per second of the virtual clock")->check(CLI::Range(1, 1000));
    app.add_option("--script", script, "headless commands, one JSON object per line ('-' for standard input)");
    app.add_option("--recognizer", recognizer, "offline (on-device, default) or web")
        ->check(CLI::IsMember({"offline", "web"}));
    app.add_option("--recognizer-url", recognizerUrl, "address of the recognition web service");
    app.add_option("--services", servicesSettings,
                   "the services' settings file instead of data/Settings/services.json");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives here as a ParseError too: exit() prints the text and returns 0, so a result
        // holding 0 still means stop.
        return app.exit(e);
    }
    // Counting the uses tells an explicit --seed 0 from no seed at all.
    if (seedOption->count() > 0) seed = seedValue;
    if (!size.empty()) {
        std::smatch m;
        // The whole text must match, and each side must be at least 16: 1080x1920 passes, 8x1920
        // does not.
        if (!std::regex_match(size, m, std::regex(R"((\d+)x(\d+))")) || std::stoi(m[1]) < 16 || std::stoi(m[2]) < 16) {
            fprintf(stderr, "--size takes WIDTHxHEIGHT, e.g. 1080x1920\n");
            return 2;
        }
        width = std::stoi(m[1]);
        height = std::stoi(m[2]);
    }
    if (headless && script.empty()) {
        fprintf(stderr, "--headless needs --script FILE (or - for standard input)\n");
        return 2;
    }
    return std::nullopt;
}
