// The game started on stored data that is damaged or cannot be written: it starts, says so in
// its log, keeps what can be kept and never overwrites the only copy. The game runs as an
// unprivileged user when the tests run as root, since root writes read-only files anyway.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessRun.h"
#include "ScreenDump.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Serves as both user and group id for the game process when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr std::int64_t kStoredCoins = 777;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written before the
// next step. An existing file is replaced in place and keeps its owner and mode.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// What a run of the game printed and logged.
struct Outcome {
    // Stays -1 unless the game exits by itself; a run ended by a signal also reports -1.
    int status = -1;
    json dump;
    std::string log;  // game.log, or standard error when the folder took no log
};

// Runs the game headless for a moment on `dir` (as nobody when root) and dumps its state.
Outcome RunGame(const fs::path& dir) {
    // The script and the captured output live outside the data folder, so a run still works when
    // that folder cannot be written.
    const fs::path script = fs::temp_directory_path() / ("doodle-atlas-damaged-script-" + std::to_string(getpid()));
    WriteBytes(script, "{\"frames\": 30}\n{\"dump\": [\"prefs\", \"objects\"]}\n");
    const fs::path out = script.string() + ".out", err = script.string() + ".err";
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, since the process may no longer change it once it has
        // given up root. The child leaves through _exit so that it does not flush test output
        // buffers copied by fork.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        const std::string binary = HeadlessRun::Binary().string();
        execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "7", "--data-dir", dir.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. The code ends up in Outcome::status and fails the
        // caller's check for 0.
        _exit(127);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(ReadBytes(out));
    std::string first;
    std::getline(lines, first);
    // With exceptions turned off, missing or broken output becomes a discarded value, for which
    // is_object() is false, and the caller can still print the log.
    outcome.dump = json::parse(first, nullptr, false);
    outcome.log = fs::exists(dir / "game.log") ? ReadBytes(dir / "game.log") : "";
    // Standard error is appended to game.log, so a phrase is found whichever of the two it went
    // to.
    outcome.log += ReadBytes(err);
    fs::remove(script);
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

std::int64_t Coins(const json& dump) {
    // A run without a usable dump gives -1, which can never equal kStoredCoins.
    if (!dump.is_object() || !dump.contains("objects")) return -1;
    return ScreenDump::State(dump["objects"], "DataUser")["dataOfUser"].value("coin", std::int64_t{-1});
}

// A data folder whose stored profile holds kStoredCoins, made by the game itself.
fs::path StoredGame(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("doodle-atlas-damaged-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The game runs as nobody under root and must own the folder to create its files. ADD_FAILURE
    // is used because the fatal ASSERT macros work only in functions returning void.
    if (geteuid() == 0 && chown(dir.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "cannot hand " << dir << " over";
    const Outcome first = RunGame(dir);
    EXPECT_EQ(first.status, 0) << first.log;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'data'", -1, &read, nullptr);
    std::string profile;
    // The text is copied into profile here because SQLite's pointer is no longer valid after the
    // finalize below.
    if (read && sqlite3_step(read) == SQLITE_ROW) profile = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    sqlite3_finalize(read);
    json stored = json::parse(profile, nullptr, false);
    EXPECT_TRUE(stored.is_object()) << profile;
    stored["coin"] = kStoredCoins;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "UPDATE preferences SET value = ? WHERE key = 'data'", -1, &write, nullptr);
    const std::string text = stored.dump();
    sqlite3_bind_text(write, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    // Folds any write-ahead log into prefs.sqlite3, so that this one file holds the 777 coins. The
    // damage and the byte comparison both work on that file alone.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return dir;
}

// Cut off after the comma, so it does not parse even though the coin value can still be read by
// eye.
constexpr const char* kBrokenProfile = "{\"coin\": 777,";

// The damaged or unwritable file is still there, byte for byte, under its name or moved aside.
bool FileKept(const fs::path& dir, const std::string& before, const json&) {
    // An empty file holds nothing to lose, so the zero_length case passes here.
    if (before.empty() || ReadBytes(dir / "prefs.sqlite3") == before) return true;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // rfind with position 0 tests for a prefix; whatever follows the dash in the name is
        // accepted.
        const bool aside = entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
        if (aside && ReadBytes(entry.path()) == before) return true;
    }
    return false;
}

// The unreadable profile text is kept under its own key.
bool ProfileTextKept(const fs::path&, const std::string&, const json& dump) {
    return dump["prefs"].value("data_damaged", "") == kBrokenProfile;
}

struct Damage {
    // Becomes part of both the folder name and the test name, so it must be unique and use only
    // letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path& dir)> apply;
    bool storedCoinsShown;  // the player's coins survive the damage
    const char* logSays;    // a phrase the log must contain
    // Cases that leave this out are judged by the database file. A case that damages only a value
    // inside a sound database supplies its own check.
    std::function<bool(const fs::path& dir, const std::string& before, const json& dump)> keptTheOnlyCopy = FileKept;
};

class DamagedStorage : public ::testing::TestWithParam<Damage> {};

// Builds a healthy profile, damages it, starts the game again and judges that second run by its
// exit status, coins, log and surviving data.
TEST_P(DamagedStorage, TheGameStartsSaysSoAndKeepsTheOnlyCopy) {
    const Damage& damage = GetParam();
    const fs::path dir = StoredGame(damage.name);
    const fs::path prefs = dir / "prefs.sqlite3";
    damage.apply(dir);
    // Read after the damage, so the bytes that must survive are the damaged ones, not those of the
    // healthy file.
    const std::string before = ReadBytes(prefs);

    const Outcome run = RunGame(dir);
    EXPECT_EQ(run.status, 0) << run.log;
    ASSERT_TRUE(run.dump.is_object()) << run.log;
    // Compares two booleans: where the coins are not expected to survive, any amount other than
    // 777 passes, including -1 for no profile.
    EXPECT_EQ(Coins(run.dump) == kStoredCoins, damage.storedCoinsShown) << Coins(run.dump) << "\n" << run.log;
    EXPECT_NE(run.log.find(damage.logSays), std::string::npos) << run.log;

    EXPECT_TRUE(damage.keptTheOnlyCopy(dir, before, run.dump)) << "the only copy was overwritten";

    // The folder_not_writable case removed the write permission, without which the entries inside
    // could not be deleted.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
}

void Truncate(const fs::path& dir) {
    const fs::path prefs = dir / "prefs.sqlite3";
    const std::string bytes = ReadBytes(prefs);
    // Keeps the first third: a 12288-byte database is cut to 4096 bytes, so its start is intact
    // but later pages are gone.
    WriteBytes(prefs, bytes.substr(0, bytes.size() / 3));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStorage,
    ::testing::Values(
        Damage{"zero_length", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite3", ""); }, false, "data in"},
        Damage{"truncated", Truncate, false, "is damaged"},
        Damage{"garbage",
               [](const fs::path& d) { WriteBytes(d / "prefs.sqlite3", std::string(4096, '\x5a') + "not a database"); },
               false, "is damaged"},
        Damage{"read_only_file",
               [](const fs::path& d) { fs::permissions(d / "prefs.sqlite3", fs::perms::owner_read); }, true,
               "cannot be written"},
        Damage{"profile_not_json",
               [](const fs::path& d) {
                   // The edit goes through SQLite, so the database stays valid and only the
                   // profile text inside it is broken.
                   sqlite3* db = nullptr;
                   sqlite3_open((d / "prefs.sqlite3").c_str(), &db);
                   sqlite3_stmt* write = nullptr;
                   sqlite3_prepare_v2(db, "UPDATE preferences SET value = ? WHERE key = 'data'", -1, &write, nullptr);
                   sqlite3_bind_text(write, 1, kBrokenProfile, -1, SQLITE_STATIC);
                   sqlite3_step(write);
                   sqlite3_finalize(write);
                   sqlite3_close(db);
               },
               false, "data_damaged", ProfileTextKept},
        Damage{"folder_not_writable",
               [](const fs::path& d) {
                   // Read and execute still let the game open the stored file, hence the expected
                   // coins, but SQLite cannot create a journal beside it.
                   fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
               },
               true, "cannot be written"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
