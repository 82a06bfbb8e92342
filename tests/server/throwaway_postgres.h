#pragma once

// A real PostgreSQL server for the tests and benchmarks of the PostgreSQL store: initdb into a
// temporary folder, the server listening only on a Unix socket in that folder (no TCP at
// all), stopped and removed at the end. PostgreSQL refuses to run as root, so when the tests
// run as root the server's processes run as the unprivileged user "nobody" (the child sets
// its user before exec) and the folder is given to that user. Without Debian's postgresql
// package (its binaries under /usr/lib/postgresql/<version>/bin) it is unavailable and says why.
#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace server::testing {

class ThrowawayPostgres {
public:
    // One server for the whole run of a test or benchmark binary, started on first use.
    static ThrowawayPostgres& Shared() {
        static ThrowawayPostgres server;
        return server;
    }

    bool Available() const { return postmaster_ > 0; }
    // Why the server is not available.
    const std::string& Problem() const { return problem_; }

    // A new empty database's connection address.
    std::string NewDatabase() {
        const std::string name = "doodle_" + std::to_string(++databases_);
        PGconn* admin = PQconnectdb(Address("postgres").c_str());
        PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
        PQfinish(admin);
        return ok ? Address(name) : std::string();
    }

    ~ThrowawayPostgres() {
        if (postmaster_ > 0) {
            kill(postmaster_, SIGINT);  // fast shutdown: ends the sessions, then exits
            waitpid(postmaster_, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

private:
    ThrowawayPostgres() {
        const std::string bin = BinaryFolder();
        if (bin.empty()) {
            problem_ = "PostgreSQL server binaries not found under /usr/lib/postgresql (install Debian's postgresql)";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "doodle-postgres-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            problem_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        if (geteuid() == 0 && !GiveFolderToNobody()) return;
        const std::string data = folder_ + "/data";
        if (Run({bin + "/initdb", "-D", data, "-U", "doodle", "--auth=trust", "-E", "UTF8", "--no-sync",
                 "--no-instructions"}) != 0) {
            problem_ = "initdb failed";
            return;
        }
        postmaster_ = Spawn({bin + "/postgres", "-D", data, "-k", folder_, "-c", "listen_addresses=", "-c",
                             "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off"});
        if (!WaitUntilReady()) {
            problem_ = "the PostgreSQL server did not start";
            if (postmaster_ > 0) kill(postmaster_, SIGKILL), waitpid(postmaster_, nullptr, 0);
            postmaster_ = -1;
        }
    }

    std::string Address(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder_ + "&user=doodle";
    }

    static std::string BinaryFolder() {
        std::string best;
        std::error_code ignored;
        if (!std::filesystem::exists("/usr/lib/postgresql", ignored)) return best;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            const std::string bin = (version.path() / "bin").string();
            if (std::filesystem::exists(bin + "/initdb", ignored) && std::filesystem::exists(bin + "/postgres", ignored))
                if (best.empty() || bin > best) best = bin;
        }
        return best;
    }

    bool GiveFolderToNobody() {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            problem_ = "running as root, and the folder cannot be given to the user nobody";
            return false;
        }
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        return true;
    }

    // Starts the program as the server's user, its output silenced; ends with the test process.
    pid_t Spawn(const std::vector<std::string>& arguments) const {
        const pid_t child = fork();
        if (child != 0) return child;
        if (geteuid() == 0 && (setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
        prctl(PR_SET_PDEATHSIG, SIGINT);  // after setuid, which clears it
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    int Run(const std::vector<std::string>& arguments) const {
        const pid_t child = Spawn(arguments);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool WaitUntilReady() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (PQping(Address("postgres").c_str()) == PQPING_OK) return true;
            if (waitpid(postmaster_, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string folder_;
    std::string problem_;
    pid_t postmaster_ = -1;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    int databases_ = 0;
};

}  // namespace server::testing
