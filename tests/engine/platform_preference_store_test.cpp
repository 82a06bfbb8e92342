/*
 * Checks the SQLite-backed preference store: typed values and defaults, survival on disk, and what
 * happens when the file is damaged, foreign, locked or impossible to open. Tests of plain value
 * handling use an in-memory store, while the others work on a file in their own temporary folder.
 * Where the store alone cannot produce a situation, a test writes raw bytes, opens a second SQLite
 * connection or forks a process. Log lines are part of the expected behaviour, so the tests that
 * count them empty the log first. The last test goes through PlayerPrefs, which forwards to
 * whichever store is installed.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::LoggedLines;
using testing::TempFolder;

// Finds files that OpenFile moved aside by the start of their names. A journal moved along with
// the database matches too, so callers that expect one copy may have to filter it out.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(entry.path());
  }
  return found;
}

// Replaces the whole file in binary mode; the unnamed stream closes with the statement, so the
// bytes are written out when this returns.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PlatformPrefs, ValuesOfEachTypeReadBackAndMissingKeysGiveTheDefault) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_TRUE(store->SetInt("LastWinLevelKey", 12));
  EXPECT_TRUE(store->SetInt("Negative", std::numeric_limits<std::int32_t>::min()));
  EXPECT_TRUE(store->SetFloat("Volume", 0.75f));
  EXPECT_TRUE(store->SetString("CurrentLanguageKey", "Tiếng Việt"));
  // The length is given explicitly, since building the string from the literal alone would stop at
  // the NUL. Reading back three bytes shows that text is stored by length.
  EXPECT_TRUE(store->SetString("WithNul", std::string("a\0b", 3)));

  EXPECT_EQ(store->GetInt("LastWinLevelKey", 0), 12);
  EXPECT_EQ(store->GetInt("Negative", 0), std::numeric_limits<std::int32_t>::min());
  // 0.75 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(store->GetFloat("Volume", 0.0f), 0.75f);
  EXPECT_EQ(store->GetString("CurrentLanguageKey", "English"), "Tiếng Việt");
  EXPECT_EQ(store->GetString("WithNul"), std::string("a\0b", 3));

  EXPECT_EQ(store->GetInt("CurrentLevelKey", 7), 7);
  EXPECT_EQ(store->GetFloat("Missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("ChallengerKey", "Score last match: 0"), "Score last match: 0");
  EXPECT_FALSE(store->HasKey("CurrentLevelKey"));
}

TEST(PlatformPrefs, ReadingAKeyAsAnotherTypeGivesTheDefault) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("int", 3);
  store->SetFloat("float", 1.5f);
  // A text that looks like a number is still a text: GetInt must give -1 here and not 7.
  store->SetString("string", "7");

  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "none"), "none");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "none"), "none");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
}

TEST(PlatformPrefs, WritingAnotherTypeReplacesTheValueAndItsType) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("key", 3);
  store->SetString("key", "three");
  EXPECT_EQ(store->GetInt("key", -1), -1);
  EXPECT_EQ(store->GetString("key"), "three");
  // The second write replaced the row instead of adding another one for the same key.
  ASSERT_EQ(store->AllEntries().size(), 1u);
}

TEST(PlatformPrefs, DeleteKeyAndDeleteAll) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  // Deleting a key that was never stored counts as success.
  EXPECT_TRUE(store->DeleteKey("never stored"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->AllEntries().empty());
}

TEST(PlatformPrefs, AllEntriesListsEveryKeyInOrderWithItsType) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetString("data", "{\"coin\":10}");
  store->SetInt("FirstOpent", 1);
  store->SetFloat("timerad", 30.0f);

  const auto entries = store->AllEntries();
  ASSERT_EQ(entries.size(), 3u);
  // Keys are ordered by their bytes and not by insertion: the capital F comes before the small d,
  // although "data" was stored first.
  EXPECT_EQ(entries[0].key, "FirstOpent");
  EXPECT_EQ(std::get<std::int32_t>(entries[0].value), 1);
  EXPECT_EQ(entries[1].key, "data");
  EXPECT_EQ(std::get<std::string>(entries[1].value), "{\"coin\":10}");
  EXPECT_EQ(entries[2].key, "timerad");
  EXPECT_EQ(std::get<float>(entries[2].value), 30.0f);
}

TEST(PlatformPrefs, NaNIsRefusedAndTheOldValueStays) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetFloat("f", 1.0f);
  Log::TakeRecentLines();
  // SQLite turns a bound NaN into NULL, which no Get could return, so the store has to refuse it
  // before the old value is overwritten.
  EXPECT_FALSE(store->SetFloat("f", std::nanf("")));
  EXPECT_EQ(store->GetFloat("f"), 1.0f);
  EXPECT_EQ(LoggedLines(LogLevel::Warning, "NaN").size(), 1u);
}

TEST(PlatformPrefs, ValuesSurviveReopeningTheFile) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  {
    // The inner scope closes this store, so the values below are read by a new store from the
    // file.
    auto store = PreferenceStore::OpenFile(file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("CurrentPenUseKey", 4);
    store->SetString("CountryCodeDataKey", "VN");
    store->DeleteKey("CountryCodeDataKey");
    store->SetFloat("f", -0.5f);
  }
  auto store = PreferenceStore::OpenFile(file);
  EXPECT_EQ(store->GetInt("CurrentPenUseKey"), 4);
  EXPECT_FALSE(store->HasKey("CountryCodeDataKey"));
  EXPECT_EQ(store->GetFloat("f"), -0.5f);
}

// The child writes, tells the parent, and is killed before it could close anything.
TEST(PlatformPrefs, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  // The unnamed store closes at once, leaving a finished database with the old value 1. If the
  // child's write were lost, the parent would read 1 instead of 42.
  PreferenceStore::OpenFile(file)->SetInt("LastWinLevelKey", 1);

  int written[2];
  ASSERT_EQ(pipe(written), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(written[0]);
    // Opened after the fork, because an SQLite connection must not be carried over into a child
    // process.
    auto store = PreferenceStore::OpenFile(file);
    const bool stored = store->SetInt("LastWinLevelKey", 42) && store->SetString("data", "{\"coin\":99}");
    const char report = stored ? 'y' : 'n';
    // The byte is sent only after both writes have returned, so the parent never kills the child
    // in the middle of one. _exit leaves without running the destructors and exit handlers copied
    // from the test program.
    if (write(written[1], &report, 1) != 1) _exit(1);
    // Keeps the child alive with its store open until the signal arrives.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, the read below ends instead of hanging if the
  // child dies without reporting.
  close(written[1]);
  char report = 0;
  ASSERT_EQ(read(written[0], &report, 1), 1);
  close(written[0]);
  // SIGKILL cannot be caught, so neither the destructor of the store nor any other cleanup runs in
  // the child.
  kill(child, SIGKILL);
  int status = 0;
  // Waiting makes sure the child is gone, and its file locks with it, before the file is opened
  // again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // Checked only now, so that a failed write in the child does not leave a paused process behind.
  ASSERT_EQ(report, 'y');

  auto reopened = PreferenceStore::OpenFile(file);
  EXPECT_EQ(reopened->GetInt("LastWinLevelKey"), 42);
  EXPECT_EQ(reopened->GetString("data"), "{\"coin\":99}");
}

// Builds the first half of a real database. The 2000 values of 200 characters take about 400,000
// bytes, so the cut keeps an intact beginning but loses many pages. The store is saved and closed
// before its file is read.
std::string TruncatedDatabase(const TempFolder& scratch) {
  const auto file = scratch / "full.sqlite3";
  {
    auto store = PreferenceStore::OpenFile(file);
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    store->Save();
  }
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.substr(0, bytes.size() / 2);
}

TEST(PlatformPrefs, ADamagedFileIsMovedAsideAndTheGameStartsWithDefaults) {
  TempFolder scratch;
  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string garbage(8192, '\0');
  // A fixed formula gives the same bytes on every run. They begin with 13 and 151, so they do not
  // match the header of an SQLite file.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  const std::vector<Damage> damages = {
      {"garbage", garbage},
      {"short garbage", "not a database at all"},
      {"truncated", TruncatedDatabase(scratch)},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    const auto file = folder / PreferenceStore::kFileName;
    WriteBytes(file, damage.bytes);
    // Damaged journal files lie beside the database as well, so recovery must not trip over them
    // when it starts the new file.
    WriteBytes(file.string() + "-wal", garbage);
    WriteBytes(file.string() + "-shm", garbage);
    Log::TakeRecentLines();

    auto store = PreferenceStore::OpenFile(file);

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("LastWinLevelKey", 0), 0);
    EXPECT_TRUE(store->SetInt("LastWinLevelKey", 5));
    EXPECT_EQ(LoggedLines(LogLevel::Warning, "damaged").size(), 1u);
    // SQLite may already have discarded the damaged journal; if not, it went aside too.
    auto copies = DamagedCopies(folder.Path());
    std::erase_if(copies, [](const auto& copy) { return copy.string().ends_with("-wal"); });
    ASSERT_EQ(copies.size(), 1u);
    // An equal size shows that the damaged file was moved as it was and not repaired or shortened
    // first.
    EXPECT_EQ(std::filesystem::file_size(copies[0]), damage.bytes.size());
    // The first store must be closed before the file is opened again, to show that the replacement
    // database really keeps values on disk.
    store.reset();
    EXPECT_EQ(PreferenceStore::OpenFile(file)->GetInt("LastWinLevelKey"), 5);
  }
}

// A database of another program (a preferences table of another layout) is no place for the
// game's values: it is moved aside like a damaged file, and the game starts clean on disk.
TEST(PlatformPrefs, APreferencesTableOfAnotherLayoutIsMovedAsideAndTheGameStartsClean) {
  // Each layout breaks one need of the store: other column names, a key that accepts only
  // integers, a key that is not unique, and a value column that converts what it is given.
  const char* layouts[] = {"CREATE TABLE preferences (name TEXT, data BLOB)",
                           "CREATE TABLE preferences (key INTEGER PRIMARY KEY, value)",
                           "CREATE TABLE preferences (key TEXT, value)",
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY, value INTEGER)"};
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    TempFolder folder;
    const auto file = folder / PreferenceStore::kFileName;
    {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(raw, layout, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(raw);
    }
    // Taken before OpenFile runs, because afterwards a new database stands under this name.
    const auto size = std::filesystem::file_size(file);
    Log::TakeRecentLines();

    auto store = PreferenceStore::OpenFile(file);

    EXPECT_TRUE(store->IsPersistent()) << "not left in memory, losing every later change";
    EXPECT_TRUE(store->SetInt("LastWinLevelKey", 5));
    // In a value column declared INTEGER, SQLite would turn the text "7" into a number and
    // GetString would no longer find it. Reading "7" back below shows that the new table is in
    // use.
    EXPECT_TRUE(store->SetString("CurrentLanguageKey", "7"));
    EXPECT_EQ(LoggedLines(LogLevel::Warning, "another program").size(), 1u);
    const auto copies = DamagedCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(copies[0]), size);
    store.reset();
    auto reopened = PreferenceStore::OpenFile(file);
    EXPECT_EQ(reopened->GetInt("LastWinLevelKey"), 5);
    EXPECT_EQ(reopened->GetString("CurrentLanguageKey"), "7");
  }
}

// Values no Get returns (a BLOB, a NULL) are still stored: they can be found and copied as they are.
TEST(PlatformPrefs, ValuesOfForeignTypesAreFoundAndCopiedAsTheyAre) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  auto store = PreferenceStore::OpenFile(file);
  store->SetString("text", "x");
  // A second connection to the same file adds rows that the setters of the store cannot write.
  // 9000000000 lies above the 32-bit maximum of 2147483647, so GetInt cannot return it either.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO preferences VALUES ('blob', X'00FF'), ('null', NULL), "
                         "('big', 9000000000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* key : {"blob", "null", "big"}) {
    SCOPED_TRACE(key);
    // HasKey answers only for values that a Get can return, while HoldsKey answers for any stored
    // row, even one holding NULL.
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_TRUE(store->HoldsKey(key));
    const std::string copy = std::string(key) + "-copy";
    EXPECT_TRUE(store->CopyEntry(key, copy));
    EXPECT_TRUE(store->SameEntry(key, copy));
    EXPECT_FALSE(store->CopyEntry("text", copy)) << "an existing key is never replaced";
    EXPECT_TRUE(store->SameEntry(key, copy));
    // Makes sure SameEntry does compare the values and does not simply agree whenever both keys
    // exist.
    EXPECT_FALSE(store->SameEntry("text", copy));
  }
  EXPECT_FALSE(store->HoldsKey("missing"));
  EXPECT_FALSE(store->CopyEntry("missing", "missing-copy"));
  EXPECT_FALSE(store->HoldsKey("missing-copy"));
  sqlite3_stmt* statement = nullptr;
  // Asks SQLite directly, so the check does not depend on SameEntry alone: the copy must still be
  // a blob with the bytes 00 and FF, not a text.
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT typeof(value), hex(value) FROM preferences WHERE key = 'blob-copy'", -1,
                               &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "blob");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "00FF");
  sqlite3_finalize(statement);
  sqlite3_close(raw);
}

// Another process holding the write lock: writes do not wait for it (they used to block for 2 s
// each and then fail); the changes are kept in memory, read back, and written once it is free.
TEST(PlatformPrefs, WritesWhileAnotherProcessHoldsTheLockAreKeptAndWrittenLater) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  auto store = PreferenceStore::OpenFile(file);
  store->SetInt("kept", 1);
  store->SetInt("deleted", 2);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without any change having to be made, and holds it
  // until COMMIT.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Reads through a separate store, which sees only what is in the file and not the changes the
  // first store still holds in memory.
  const auto onDisk = [&](const char* key) {
    auto reader = PreferenceStore::OpenFile(file);
    return reader->HasKey(key) ? std::optional<int>(reader->GetInt(key)) : std::nullopt;
  };
  Log::TakeRecentLines();

  for (int i = 0; i < 14; ++i) EXPECT_TRUE(store->SetInt("LastWinLevelKey", i));
  EXPECT_TRUE(store->SetString("data", "{\"coin\":650}"));
  EXPECT_TRUE(store->DeleteKey("deleted"));

  EXPECT_EQ(store->GetInt("LastWinLevelKey"), 13);
  EXPECT_EQ(store->GetString("data"), "{\"coin\":650}");
  EXPECT_FALSE(store->HasKey("deleted"));
  EXPECT_EQ(store->AllEntries().size(), 3u);  // kept, LastWinLevelKey, data
  // Held changes are counted by key, not by call: 14 + 1 + 1 = 16 calls leave one change each for
  // LastWinLevelKey, data and deleted. A deletion is held just like a write.
  EXPECT_EQ(store->HeldChanges(), 3u);
  EXPECT_EQ(LoggedLines(LogLevel::Warning, "locked by another process").size(), 1u);
  // Enough frames for a retry to take place while the lock is still there; it must neither write
  // nor drop anything.
  for (int frame = 0; frame < 2 * PreferenceStore::kRetryFrames; ++frame) store->RetryHeldWrites();
  EXPECT_EQ(store->HeldChanges(), 3u);
  EXPECT_EQ(onDisk("LastWinLevelKey"), std::nullopt);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // The store retries only every so many calls, so a full interval is run to be certain of one
  // attempt after the lock is gone.
  for (int frame = 0; frame < PreferenceStore::kRetryFrames; ++frame) store->RetryHeldWrites();
  EXPECT_EQ(store->HeldChanges(), 0u);
  EXPECT_EQ(onDisk("LastWinLevelKey"), 13);
  EXPECT_EQ(onDisk("deleted"), std::nullopt);
  EXPECT_EQ(LoggedLines(LogLevel::Info, "free again").size(), 1u);

  // A change still held when the store closes is written then, once the lock is gone.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("atQuit", 7);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // RetryHeldWrites was not called after this change, so only closing the store can have written
  // it.
  store.reset();
  EXPECT_EQ(onDisk("atQuit"), 7);
  sqlite3_close(other);
}

TEST(PlatformPrefs, AFileThatCannotBeOpenedLeavesAWorkingInMemoryStore) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  std::filesystem::create_directory(file);  // a folder where the database should be
  Log::TakeRecentLines();

  auto store = PreferenceStore::OpenFile(file);

  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(store->GetInt("k"), 1);
  EXPECT_EQ(LoggedLines(LogLevel::Error, "in memory only").size(), 1u);
  // A folder in the way is not treated as a damaged database: it stays where it is, and nothing is
  // moved aside.
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
}

TEST(PlatformPrefs, PlayerPrefsReachesTheInstalledStore) {
  // PlayerPrefs is static, so the installed store would stay for later tests; the call with
  // nullptr at the end takes it out again.
  PlayerPrefs::UseStore(PreferenceStore::OpenInMemory());
  PlayerPrefs::SetInt("LastWinLevelKey", 9);
  PlayerPrefs::SetFloat("timerad", 45.0f);
  PlayerPrefs::SetString("isUnlockedOnline", "isUnlocked");

  EXPECT_EQ(PlayerPrefs::GetInt("LastWinLevelKey", 0), 9);
  EXPECT_EQ(PlayerPrefs::GetFloat("timerad", 30.0f), 45.0f);
  EXPECT_EQ(PlayerPrefs::GetString("isUnlockedOnline"), "isUnlocked");
  EXPECT_EQ(PlayerPrefs::AllEntries().size(), 3u);
  PlayerPrefs::DeleteKey("timerad");
  EXPECT_FALSE(PlayerPrefs::HasKey("timerad"));
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
  PlayerPrefs::UseStore(nullptr);
}

}  // namespace
}  // namespace engine
