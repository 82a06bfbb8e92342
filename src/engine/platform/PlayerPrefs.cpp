/*
 * Forwards static preference calls to one process-wide PreferenceStore held in a function-local
 * static. Store() opens the default store on first need; UseStore swaps in another or empties the
 * slot.
 */
#include "engine/platform/PlayerPrefs.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<PreferenceStore>& CurrentStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

// The assignment destroys the store it replaces, whose destructor makes a last attempt at writing
// held changes; references obtained from Store() end with it.
void PlayerPrefs::UseStore(std::unique_ptr<PreferenceStore> store) { CurrentStore() = std::move(store); }

PreferenceStore& PlayerPrefs::Store() {
  auto& store = CurrentStore();
  if (!store) store = PreferenceStore::OpenInDataDirectory();
  return *store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  return Store().GetString(key, fallback);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }
void PlayerPrefs::RetryHeldWrites() {
  // Asks CurrentStore() directly, since a per-frame call should not open the database and without
  // a store nothing is held.
  if (auto& store = CurrentStore()) store->RetryHeldWrites();
}
std::vector<PreferenceEntry> PlayerPrefs::AllEntries() { return Store().AllEntries(); }

}  // namespace engine
