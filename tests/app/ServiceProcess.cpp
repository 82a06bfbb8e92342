#include "ServiceProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HeadlessRun.h"

ServiceProcess::ServiceProcess() {
    int out[2];
    if (pipe(out) != 0) return;
    std::string binary = (HeadlessRun::Binary().parent_path() / "doodle-atlas-services").string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(binary.c_str(), binary.c_str(), "--host", "127.0.0.1", "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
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
    waitpid(pid_, nullptr, 0);
}
