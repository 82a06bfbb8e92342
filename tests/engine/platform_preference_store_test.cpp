#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::LoggedLines;
using testing::TempFolder;

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(entry.path());
  }
  return found;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PlatformPrefs, ValuesOfEachTypeReadBackAndMissingKeysGiveTheDefault) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_TRUE(store->SetInt("LastWinLevelKey", 12));
  EXPECT_TRUE(store->SetInt("Negative", std::numeric_limits<std::int32_t>::min()));
  EXPECT_TRUE(store->SetFloat("Volume", 0.75f));
  EXPECT_TRUE(store->SetString("CurrentLanguageKey", "Tiếng Việt"));
  EXPECT_TRUE(store->SetString("WithNul", std::string("a\0b", 3)));

  EXPECT_EQ(store->GetInt("LastWinLevelKey", 0), 12);
  EXPECT_EQ(store->GetInt("Negative", 0), std::numeric_limits<std::int32_t>::min());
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
  ASSERT_EQ(store->AllEntries().size(), 1u);
}

TEST(PlatformPrefs, DeleteKeyAndDeleteAll) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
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
  EXPECT_FALSE(store->SetFloat("f", std::nanf("")));
  EXPECT_EQ(store->GetFloat("f"), 1.0f);
  EXPECT_EQ(LoggedLines(LogLevel::Warning, "NaN").size(), 1u);
}

TEST(PlatformPrefs, ValuesSurviveReopeningTheFile) {
  TempFolder folder;
  const auto file = folder / PreferenceStore::kFileName;
  {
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
  PreferenceStore::OpenFile(file)->SetInt("LastWinLevelKey", 1);

  int written[2];
  ASSERT_EQ(pipe(written), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(written[0]);
    auto store = PreferenceStore::OpenFile(file);
    const bool stored = store->SetInt("LastWinLevelKey", 42) && store->SetString("data", "{\"coin\":99}");
    const char report = stored ? 'y' : 'n';
    if (write(written[1], &report, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(written[1]);
  char report = 0;
  ASSERT_EQ(read(written[0], &report, 1), 1);
  close(written[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_EQ(report, 'y');

  auto reopened = PreferenceStore::OpenFile(file);
  EXPECT_EQ(reopened->GetInt("LastWinLevelKey"), 42);
  EXPECT_EQ(reopened->GetString("data"), "{\"coin\":99}");
}

std::string TruncatedDatabase(const TempFolder& scratch) {
  const auto file = scratch / "full.sqlite3";
  {
    auto store = PreferenceStore::OpenFile(file);
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    store->Save();
  }
  std::ifstream in(file, std::ios::binary);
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
    EXPECT_EQ(std::filesystem::file_size(copies[0]), damage.bytes.size());
    store.reset();
    EXPECT_EQ(PreferenceStore::OpenFile(file)->GetInt("LastWinLevelKey"), 5);
  }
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
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
}

TEST(PlatformPrefs, PlayerPrefsReachesTheInstalledStore) {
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
