/*
 * Runs the game once through the shell and waits for it to end, gathering its output lines, error
 * text, exit status and peak memory.
 */
#include "HeadlessRun.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

HeadlessRun HeadlessRun::Start(const std::filesystem::path& dataDir, const std::string& script,
                               const std::string& extraArgs, const std::filesystem::path& binary) {
    std::filesystem::create_directories(dataDir);
    auto scriptFile = dataDir / "script.jsonl";
    auto errFile = dataDir / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(scriptFile) << script;
    std::string command = binary.string() + " --headless --seed 7 --data-dir " + dataDir.string() + " --script " +
                          scriptFile.string() + " " + extraArgs + " 2>" + errFile.string();
    HeadlessRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string current;
    for (int c; (c = fgetc(out)) != EOF;) {
        if (c == '\n') { run.lines.push_back(current); current.clear(); }
        else current.push_back(static_cast<char>(c));
    }
    // Keeps a last line that ended without a newline.
    if (!current.empty()) run.lines.push_back(current);
    int raw = pclose(out);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Must follow pclose: RUSAGE_CHILDREN counts only children that have ended and been waited
    // for.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    run.peakChildKilobytes = children.ru_maxrss;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.errors = text.str();
    return run;
}
