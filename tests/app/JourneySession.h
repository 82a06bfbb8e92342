#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

// The game run headless with its script fed one command at a time, so that a scenario can read a
// dump before it decides what to press next. Commands and answers travel over one socket that is
// the game's standard input and output.
class JourneySession {
public:
    // Real seconds a dump may take before the game counts as hung (generous for sanitizer builds).
    static constexpr int kAnswerTimeoutMs = 120'000;

    explicit JourneySession(const std::filesystem::path& dataDir, const std::vector<std::string>& extraArgs = {})
        : errorFile_(dataDir / "stderr.txt") {
        std::filesystem::create_directories(dataDir);
        std::vector<std::string> args = {HeadlessRun::Binary().string(), "--headless", "--seed", "7",
                                         "--data-dir", dataDir.string(), "--script", "-"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        const std::string errorPath = errorFile_.string();
        pid_ = fork();
        if (pid_ == 0) {
            const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(ends[1], STDIN_FILENO);
            dup2(ends[1], STDOUT_FILENO);
            if (err >= 0) dup2(err, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        socket_ = pid_ > 0 ? ends[0] : -1;
        if (pid_ <= 0) close(ends[0]);
    }

    ~JourneySession() { Finish(); }
    JourneySession(const JourneySession&) = delete;
    JourneySession& operator=(const JourneySession&) = delete;

    bool Running() const { return socket_ >= 0; }

    void Send(const nlohmann::json& command) {
        if (!Running()) return;
        const std::string line = command.dump() + "\n";
        for (size_t sent = 0; sent < line.size();) {
            const ssize_t n = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    void Wait(double seconds) { Send({{"wait", seconds}}); }

    // One dump of the named parts; null when the game has ended or stopped answering.
    nlohmann::json Dump(std::initializer_list<const char*> parts) {
        nlohmann::json list = nlohmann::json::array();
        for (const char* part : parts) list.push_back(part);
        Send({{"dump", list}});
        std::string line;
        if (!ReadLine(line)) return nullptr;
        return nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    }

    // Ends the game (quit, then the end of its input) and returns its exit status.
    int Finish() {
        if (pid_ <= 0) return status_;
        Send({{"quit", true}});
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
        int raw = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        while (waitpid(pid_, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }

    // Ends the game the hard way, as a phone killing the app does: nothing runs after it.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int raw = 0;
        waitpid(pid_, &raw, 0);
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
        pid_ = -1;
        status_ = -1;
    }

    std::string Errors() const {
        std::ifstream file(errorFile_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    bool ReadLine(std::string& line) {
        for (;;) {
            if (const size_t end = pending_.find('\n'); end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            if (!Running()) return false;
            pollfd ready{socket_, POLLIN, 0};
            if (poll(&ready, 1, kAnswerTimeoutMs) <= 0) return false;
            char chunk[65536];
            const ssize_t n = read(socket_, chunk, sizeof chunk);
            if (n <= 0) return false;
            pending_.append(chunk, static_cast<size_t>(n));
        }
    }

    std::filesystem::path errorFile_;
    pid_t pid_ = -1;
    int socket_ = -1;
    int status_ = -1;
    std::string pending_;
};
