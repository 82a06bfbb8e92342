#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Runs the built game headless with a script and collects what it printed.
struct HeadlessRun {
    int status = -1;
    std::vector<std::string> lines;  // stdout, one entry per line
    std::string errors;
    // The largest resident size any finished child of this test process has reached, this run's
    // game included: an upper bound on the game's peak memory.
    long peakChildKilobytes = 0;

    static std::filesystem::path Binary() {
        const char* dir = std::getenv("DOODLE_BIN_DIR");
        return std::filesystem::path(dir ? dir : "build/bin") / "doodle-atlas";
    }

    static HeadlessRun Start(const std::filesystem::path& dataDir, const std::string& script,
                             const std::string& extraArgs = "", const std::filesystem::path& binary = Binary());
};
