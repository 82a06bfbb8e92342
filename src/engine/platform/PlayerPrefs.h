#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceEntry.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

// The game's way to its stored preferences: `PlayerPrefs::GetInt("LastWinLevelKey", 0)`.
// Every call goes to the current store; until one is installed, the first call opens
// prefs.sqlite3 in the data directory. Main thread only.
class PlayerPrefs {
 public:
  // Tests and the headless driver install their own store (e.g. an in-memory one);
  // nullptr drops the current one so that the next call opens the default again.
  static void UseStore(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();

  static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
  // Once a frame: retries changes held while another process locked the database.
  static void RetryHeldWrites();
  static std::vector<PreferenceEntry> AllEntries();
};

}  // namespace engine
