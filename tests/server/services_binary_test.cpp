/*
 * Runs the built services program as a child process and checks it from outside, through its first
 * output line, its HTTP answers, its files and its exit status. A test writes a settings file,
 * starts the child, then reads the first line, which blocks until the child has printed and so
 * also serves as the wait before connecting. The port in that line is the one the HTTP client
 * uses. Terminate or Wait then collects the exit status. Without the binary, the tests skip.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "server_test_support.h"

namespace server::testing {
namespace {

// The built doodle-atlas-services, started as a child with its standard
// output on a pipe and its log silenced.
class ServicesProcess {
public:
    explicit ServicesProcess(const std::vector<std::string>& arguments) {
        const char* binDir = std::getenv("DOODLE_BIN_DIR");
        const std::string binary = std::string(binDir ? binDir : "build/bin") + "/doodle-atlas-services";
        // Returning before the fork leaves output_ null, which Started() reports, so an unbuilt
        // program becomes a skip and not a failed run.
        if (access(binary.c_str(), X_OK) != 0) return;
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached only if execv fails. _exit ends the child without running the exit handlers
            // or flushing the buffers it inherited from the test process.
            _exit(127);
        }
        // The parent must give up its copy of the write end, or a child that exits without
        // printing would never produce end of file and FirstLine would hang.
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }

    // Still kills the child when a failed ASSERT leaves the test early. The guard matters: after
    // Wait pid_ is -1, and kill(-1) would signal every process the user may signal.
    ~ServicesProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_) fclose(output_);
    }

    bool Started() const { return output_ != nullptr; }

    std::string FirstLine() {
        char line[256] = {};
        if (!fgets(line, sizeof line, output_)) return {};
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // Asks the process to stop as an operator would and gives its exit status.
    int Terminate() {
        kill(pid_, SIGTERM);
        return Wait();
    }

    // Waits for the process to end on its own and gives its exit status.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // The process id may be reused once reaped, so the destructor must not see it again.
        pid_ = -1;
        // Death by signal gives -1, so expecting 0 from Terminate requires the program to handle
        // SIGTERM and exit by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

TEST(ServicesBinary, AnnouncesItsAddressFirstThenServesUntilTerminated) {
    FixtureModel model;
    TempFolder folder;
    const nlohmann::json settings = {{"port", 8080},
                                     {"workers", 2},
                                     {"model", model.ModelPath()},
                                     {"classes", model.ClassesPath()},
                                     {"country", {{"country", "Japan"}, {"countryCode", "JP"}}}};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(folder.File("services.json")) << settings.dump();
    ServicesProcess process({"--config", folder.File("services.json"), "--host", "127.0.0.1", "--port", "0"});
    if (!process.Started()) GTEST_SKIP() << "doodle-atlas-services is not built";

    const std::string first = process.FirstLine();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << first;
    const int port = std::stoi(match[1]);
    // The settings say 8080 and the command line says 0, so another port shows that the command
    // line wins.
    EXPECT_NE(port, 8080);

    httplib::Client client("127.0.0.1", port);
    const httplib::Result country = client.Get("/json/");
    ASSERT_TRUE(country);
    EXPECT_EQ(nlohmann::json::parse(country->body).at("countryCode"), "JP");
    const httplib::Result answer = client.Post("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8",
                                               RequestBody(InkOf(CirclePath())), "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(GuessesOf(answer->body).size(), 10u);
    EXPECT_EQ(process.Terminate(), 0);
}


TEST(ServicesBinary, KeepsItsStoreBesideTheSettingsOrWhereTheCommandLineSays) {
    TempFolder folder;
    // The test never creates the model file named here, yet expects the program to announce itself
    // and accept sign-ins.
    std::ofstream(folder.File("services.json")) << R"({"host": "127.0.0.1", "port": 0, "model": "none.bin"})";
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "--storage" : "default");
        std::vector<std::string> arguments{"--config", folder.File("services.json")};
        if (named) arguments.insert(arguments.end(), {"--storage", "sqlite:" + folder.File("chosen.sqlite3")});
        ServicesProcess process(arguments);
        if (!process.Started()) GTEST_SKIP() << "doodle-atlas-services is not built";
        std::smatch match;
        const std::string first = process.FirstLine();
        ASSERT_TRUE(std::regex_match(first, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << first;
        httplib::Client client("127.0.0.1", std::stoi(match[1]));
        const httplib::Result signedIn = client.Post("/signin", "{}", "application/json");
        ASSERT_TRUE(signedIn);
        EXPECT_EQ(signedIn->status, 200);
        EXPECT_EQ(process.Terminate(), 0);
        EXPECT_TRUE(std::filesystem::exists(folder.File(named ? "chosen.sqlite3" : "services.sqlite3")));
    }
    // No signal is sent here: the program must reject this storage address and exit on its own, or
    // Wait blocks.
    ServicesProcess refused({"--config", folder.File("services.json"), "--storage", "mysql://db"});
    EXPECT_EQ(refused.Wait(), 2);
}

}  // namespace
}  // namespace server::testing
