// doodle-atlas-crash-test [--kills N] [--seed S] [--data-dir DIR]: kills the headless game at
// random moments while it is played and checks after each restart that nothing shown as won
// was lost. Exit status 0 when every restart kept everything, 1 otherwise.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "CrashTest.h"

namespace {

// The game beside this tool, unless DOODLE_BIN_DIR names another build.
void FindTheGame() {
    if (std::getenv("DOODLE_BIN_DIR")) return;
    std::error_code failure;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (!failure) setenv("DOODLE_BIN_DIR", self.parent_path().c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Doodle Atlas crash test: SIGKILL at random moments while playing, then check the stored progress"};
    CrashTest::Settings settings;
    std::string dataDir;
    bool keep = false;
    app.add_option("--kills", settings.kills, "how many times the game is killed")->check(CLI::Range(1, 100000));
    app.add_option("--seed", settings.seed, "seed of the moves and kill moments");
    app.add_option("--data-dir", dataDir, "the data directory played on (default: a fresh one, removed after)");
    app.add_flag("--keep", keep, "keep the data directory");
    app.add_flag("--verbose", settings.verbose, "print every move");
    CLI11_PARSE(app, argc, argv);
    FindTheGame();
    const bool fresh = dataDir.empty();
    settings.dataDir = fresh ? std::filesystem::temp_directory_path() /
                                   ("doodle-atlas-crash-" + std::to_string(getpid()))
                             : std::filesystem::path(dataDir);
    if (fresh) std::filesystem::remove_all(settings.dataDir);

    const CrashTest::Result result = CrashTest(settings).Run();
    std::printf("%d kills, %d quits, %d moves, %d levels won, %d pens unlocked, %zu faults\n", result.kills, result.quits, result.moves,
                result.levelsWon, result.pensUnlocked, result.faults.size());
    for (const std::string& fault : result.faults) std::printf("FAULT %s\n", fault.c_str());
    if (fresh && !keep && result.faults.empty()) std::filesystem::remove_all(settings.dataDir);
    else std::printf("data directory: %s\n", settings.dataDir.c_str());
    return result.faults.empty() ? 0 : 1;
}
