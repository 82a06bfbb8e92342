#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceEntry.h"

namespace engine {

// The player's stored preferences: integers, floats and texts by key, in one SQLite
// database (WAL journal). Every write is committed before it returns, so a value
// that was set survives the game being killed right afterwards. A key holds one
// type: reading it as another type gives the caller's default. Failures never
// reach the game: they are logged and reads fall back to the defaults.
// While another process holds the database's write lock, a write waits a few
// milliseconds at most: the change is then held in memory (reads see it), logged,
// and written by a later retry, by Save or when the store closes.
// Main thread only, like every other use of the preferences.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // Held changes are retried on every this many calls of RetryHeldWrites (once a frame).
  static constexpr int kRetryFrames = 30;

  // Opens or creates the database. A damaged file, or one whose preferences table is
  // laid out otherwise, is moved aside as "<file>.damaged-<UTC time>" with a warning
  // and a fresh database takes its place; a file that cannot be opened at all leaves
  // the game on an in-memory store; so does one this run may not write, after reading it.
  static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
  // prefs.sqlite3 in the data directory.
  static std::unique_ptr<PreferenceStore> OpenInDataDirectory();
  // Nothing is written to disk (tests, or the fallback above).
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  // A file this run may not write (read-only, or in a folder that takes no journal): its values
  // in an in-memory store, the file left untouched. OpenFile chooses it by itself.
  static std::unique_ptr<PreferenceStore> OpenReadOnlyCopy(const std::filesystem::path& file, const std::string& reason);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  std::optional<PreferenceValue> Get(std::string_view key) const;

  // Each returns false (and logs) when the value could not be stored. A NaN float
  // is refused: the database cannot hold it.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  // Whether the key is stored at all, also with a value no Get could return (a BLOB,
  // a NULL, a 64-bit integer of another tool).
  bool HoldsKey(std::string_view key) const;
  // Copies the value of `from` exactly as it is stored, whatever its type, to the new
  // key `to`; false when `to` exists already or nothing could be copied.
  bool CopyEntry(std::string_view from, std::string_view to);
  // Whether both keys are stored with exactly the same value.
  bool SameEntry(std::string_view a, std::string_view b) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Writes are already durable; this writes held changes (see above) and folds the
  // journal back into the database file.
  void Save();
  // Called once a frame: retries the held changes every kRetryFrames calls.
  void RetryHeldWrites();
  // Changes waiting for another process to release the database.
  std::size_t HeldChanges() const;

  // Every key in key order, with its type and value (values no Get could return,
  // such as a foreign tool's 64-bit integers, are left out).
  std::vector<PreferenceEntry> AllEntries() const;

  // False for an in-memory store, including the fallback after a failed open.
  bool IsPersistent() const;
  const std::filesystem::path& File() const;

 private:
  struct Connection;
  explicit PreferenceStore(std::unique_ptr<Connection> connection);
  bool Change(std::string_view key, std::optional<PreferenceValue> value);
  void WriteHeldChanges();

  std::unique_ptr<Connection> connection_;
};

}  // namespace engine
