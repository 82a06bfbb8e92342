// The game as a player runs it once installed: stripped binaries under a prefix, started from
// elsewhere, first launch on an empty data folder. Measures the start to the first frame, the
// peak memory while a restless player plays (wins levels, opens panels), and the share of a
// core the window keeps busy while nobody touches it.
//
// The prefix is DOODLE_INSTALLED_PREFIX when set (for example the Debian package unpacked with
// `dpkg-deb -x doodle-atlas_*.deb DIR`, prefix DIR/usr); otherwise this build is installed with
// `cmake --install --strip` into a temporary prefix first. Run from the source tree (the player
// draws with the game's demonstration drawings from data/).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JourneySession.h"
#include "PlayerMonkey.h"
#include "ShownProgress.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool Smoke() { return std::getenv("DOODLE_BENCH_SMOKE") != nullptr; }

// Where the installed game is: made once per process, removed at exit when this made it.
class InstalledPrefix {
public:
    static const InstalledPrefix& Get() {
        static const InstalledPrefix prefix;
        return prefix;
    }
    const fs::path& Root() const { return root_; }
    const std::string& Error() const { return error_; }
    fs::path Game() const { return root_ / "bin" / "doodle-atlas"; }

    ~InstalledPrefix() {
        if (owned_) fs::remove_all(root_);
    }

private:
    InstalledPrefix() {
        if (const char* given = std::getenv("DOODLE_INSTALLED_PREFIX")) {
            root_ = given;
        } else {
            owned_ = true;
            root_ = fs::temp_directory_path() / ("doodle-atlas-installed-bench-" + std::to_string(getpid()));
            const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
            const std::string command =
                "cmake --install " + buildDir.string() + " --prefix " + root_.string() + " --strip >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) error_ = "cmake --install into " + root_.string() + " failed";
        }
        if (error_.empty() && !fs::exists(Game())) error_ = "no installed game at " + Game().string();
    }

    fs::path root_;
    std::string error_;
    bool owned_ = false;
};

// A first launch of the installed game on a data folder of its own, started from a folder
// without data/ as a desktop starts it.
class InstalledLaunch {
public:
    explicit InstalledLaunch(const std::string& name, const std::vector<std::string>& extraArgs = {})
        : dataDir_(fs::temp_directory_path() / ("doodle-atlas-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(dataDir_);
        const fs::path here = fs::current_path();
        setenv("DOODLE_BIN_DIR", InstalledPrefix::Get().Game().parent_path().c_str(), 1);
        fs::current_path(InstalledPrefix::Get().Root());
        game_ = std::make_unique<JourneySession>(dataDir_, extraArgs);
        fs::current_path(here);
    }
    ~InstalledLaunch() {
        game_.reset();
        fs::remove_all(dataDir_);
    }
    JourneySession& Game() { return *game_; }
    const fs::path& DataDir() const { return dataDir_; }

private:
    fs::path dataDir_;
    std::unique_ptr<JourneySession> game_;
};

// The largest resident size of any finished child of this process, in megabytes.
double PeakChildMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Whether the installed game is missing (the benchmark is then skipped with the reason).
bool InstallMissing(benchmark::State& state) {
    const std::string& error = InstalledPrefix::Get().Error();
    if (!error.empty()) state.SkipWithError(error.c_str());
    return !error.empty();
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Process start to its first frame drawn and written out (540x960, the window's size): the
// first launch's chapter screen.
void BM_InstalledStartToFirstFrame(benchmark::State& state) {
    if (InstallMissing(state)) return;
    for (auto _ : state) {
        const auto start = Clock::now();
        InstalledLaunch launch("start", {"--size", "540x960"});
        launch.Game().Send({{"frames", 1}});
        launch.Game().Send({{"screenshot", (launch.DataDir() / "first.png").string()}});
        const nlohmann::json dump = launch.Game().Dump({"scene"});
        const double seconds = SecondsSince(start);
        if (dump.is_null() || launch.Game().Finish() != 0 || !fs::exists(launch.DataDir() / "first.png")) {
            state.SkipWithError("the installed game did not draw its first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peakMB"] = PeakChildMegabytes();
}
BENCHMARK(BM_InstalledStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A restless player's session at 1080x1920: the player draws the word asked for, presses
// buttons, takes gifts; the frame the player looks at is drawn (software) and written out at
// every move, as a screenshot, since the headless game draws only then. Reports the levels won,
// the game time played, the peak memory and the wall time a move.
void BM_InstalledPlaySession(benchmark::State& state) {
    if (InstallMissing(state)) return;
    // The player draws the bots' demo drawings, read from the checkout the benchmark runs in.
    if (!fs::exists(JourneyDrawing::kDemoPath)) {
        state.SkipWithError("no data/BotDrawings/Demo.json here: run the benchmark from the repository");
        return;
    }
    const int moves = Smoke() ? 5 : static_cast<int>(state.range(0));
    double gameSeconds = 0, seconds = 0;
    std::int64_t levelsWon = 0;
    for (auto _ : state) {
        InstalledLaunch launch("play");
        PlayerMonkey player(7);
        ShownProgress first, last;
        bool seen = false;
        const auto start = Clock::now();
        for (int move = 0; move < moves; ++move) {
            const nlohmann::json dump = launch.Game().Dump({"scene", "objects", "prefs", "clock"});
            if (dump.is_null()) break;
            if (ShownProgress::From(dump, last) && !seen) {
                first = last;
                seen = true;
            }
            gameSeconds = dump["clock"].value("time", 0.0);
            launch.Game().Send({{"screenshot", (launch.DataDir() / "move.png").string()}});
            for (const nlohmann::json& command : player.NextMove(dump)) launch.Game().Send(command);
        }
        seconds = SecondsSince(start);
        if (launch.Game().Finish() != 0) {
            state.SkipWithError(("the installed game failed: " + launch.Game().Errors()).c_str());
            return;
        }
        levelsWon = seen ? last.lastWonLevel - first.lastWonLevel : 0;
        state.SetIterationTime(seconds);
    }
    state.counters["peakMB"] = PeakChildMegabytes();
    state.counters["gameSeconds"] = gameSeconds;
    state.counters["wallMsPerMove"] = 1000.0 * seconds / moves;
    state.counters["levelsWon"] = static_cast<double>(levelsWon);
}
BENCHMARK(BM_InstalledPlaySession)->Arg(150)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// CPU seconds (user and system, all threads) a process has used so far.
double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));  // the name may hold spaces
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The installed game in its window, first launch, nothing touched: the share of one core it
// keeps busy once settled (its chapter screen waits for a drawing, its guide and stars move). `./doodle bench` gives it
// Xvfb when there is no display.
void BM_InstalledIdleWindow(benchmark::State& state) {
    if (InstallMissing(state)) return;
    const double settle = Smoke() ? 2 : 8, measured = Smoke() ? 1 : 5;
    double share = 0;
    for (auto _ : state) {
        const fs::path dataDir = fs::temp_directory_path() / ("doodle-atlas-window-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        const std::string game = InstalledPrefix::Get().Game().string(), data = dataDir.string();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(game.c_str(), game.c_str(), "--data-dir", data.c_str(), "--size", "540x960", nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        const double before = CpuSecondsOf(pid);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(measured));
        share = (CpuSecondsOf(pid) - before) / SecondsSince(start);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        fs::remove_all(dataDir);
        state.SetIterationTime(measured);
    }
    state.counters["coreShare"] = share;
}
// Registered only where a window can open, so that a run without a display skips it cleanly.
const bool kIdleWindowRegistered = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    benchmark::RegisterBenchmark("BM_InstalledIdleWindow", BM_InstalledIdleWindow)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    return true;
}();

}  // namespace
