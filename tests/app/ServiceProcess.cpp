/*
 * Starts the services binary as a child process and learns its address from the first line it
 * prints. The constructor blocks on a pipe until that line or end of file arrives, and the
 * destructor ends the child. Any failure on the way leaves the URL empty.
 */
#include "ServiceProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HeadlessRun.h"

ServiceProcess::ServiceProcess(std::vector<std::string> extraArgs, std::string binary, std::string logFile, int port) {
    int out[2];
    if (pipe(out) != 0) return;
    if (binary.empty()) binary = (HeadlessRun::Binary().parent_path() / "doodle-atlas-services").string();
    std::vector<std::string> args{binary, "--host", "127.0.0.1", "--port", std::to_string(port)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    // execv needs a null-terminated array; the pointers lead into `args`, which must stay
    // unchanged from here on.
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (!logFile.empty()) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) dup2(log, STDERR_FILENO);
        }
        close(out[0]);
        close(out[1]);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // With this copy of the write end open, a child that dies silently would never give fgets its
    // end of file.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    if (stream && fgets(line, sizeof line, stream)) {
        std::string text(line);
        const std::string prefix = "listening on ";
        if (text.rfind(prefix, 0) == 0) url_ = text.substr(prefix.size(), text.find_last_not_of("\r\n") + 1 - prefix.size());
    }
    if (stream) fclose(stream);
}

ServiceProcess::~ServiceProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Reaps the child and blocks until it has exited, so its port is no longer held by it
    // afterwards.
    waitpid(pid_, nullptr, 0);
}
