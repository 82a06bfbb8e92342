// doodle-atlas-validate: checks the game's data folder and prints one line per fault.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/content/DataValidator.h"

// Exits with 0 when no fault was found and 1 otherwise, so a script can act on the result without
// reading the text.
int main(int argc, char** argv) {
    CLI::App app{"Checks the game's data files: levels, chapters, pictures, hints, terms, names, flags, drawings."};
    std::string dataFolder;
    DataValidator::Allowances allow;
    bool partial = false;
    app.add_option("--data", dataFolder, "data folder to check (default: the game's own)");
    app.add_flag("--allow-missing-levels", allow.missingLevels, "accept level lists and chapter records not written yet");
    app.add_flag("--allow-missing-pictures", allow.missingPictures, "accept picture templates not drawn yet");
    app.add_flag("--allow-missing-hints", allow.missingHints, "accept hint pictures not drawn yet");
    app.add_flag("--allow-missing-drawings", allow.missingDrawings, "accept stored bot drawings not made yet");
    app.add_flag("--partial", partial, "all four --allow-missing flags");
    CLI11_PARSE(app, argc, argv);
    // Replaces whatever the single flags set, so --partial can be combined with them in any order.
    if (partial) allow = {true, true, true, true};

    // Keeps the engine's log off the console, leaving the fault lines and the summary.
    engine::Log::SetConsoleOutput(false);
    // The data root is shared by the whole process, so it is set before the validator runs.
    if (!dataFolder.empty()) engine::Resources::SetDataRoot(dataFolder);
    const auto faults = DataValidator(allow).Run();
    for (const auto& fault : faults) std::printf("%s\n", fault.c_str());
    // The summary is printed even when nothing is wrong, as "0 faults"; a single one reads "1
    // fault".
    std::printf("%s: %zu fault%s\n", engine::Resources::DataRoot().string().c_str(), faults.size(),
                faults.size() == 1 ? "" : "s");
    return faults.empty() ? 0 : 1;
}
