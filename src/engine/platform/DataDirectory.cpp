/*
 * Works out the data folder and creates it on demand. A folder set through SetPath wins, then the
 * environment, then the user's home. SetPath only records the choice; the next Path call creates
 * the folder.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "doodle-atlas";

struct DataDirectoryState {
  std::optional<std::filesystem::path> chosen;
  std::filesystem::path created;  // the folder already made, so it is made once
};

DataDirectoryState& State() {
  static DataDirectoryState state;
  return state;
}

// A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules ask.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  // The user database supplies the home folder when HOME is unset, empty or relative; the
  // temporary folder is the last resort.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path DataDirectory::DefaultPath() {
  if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / kFolderName;
  return HomeFolder() / ".local" / "share" / kFolderName;
}

std::filesystem::path DataDirectory::Path() {
  auto& state = State();
  // The default is worked out on each call, so without a chosen folder a changed environment takes
  // effect at the next call.
  std::filesystem::path folder = state.chosen.value_or(DefaultPath());
  // Comparing paths rather than keeping a flag means that a switch to another folder creates that
  // one too.
  if (state.created != folder) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
      // created stays unchanged on failure, so the next call tries again; the path is returned all
      // the same.
      Log::Error("cannot create the data directory {}: {}", folder.string(), failure.message());
    } else {
      state.created = folder;
    }
  }
  return folder;
}

void DataDirectory::SetPath(const std::filesystem::path& folder) {
  auto& state = State();
  if (folder.empty()) {
    state.chosen.reset();
  } else {
    state.chosen = folder;
  }
}

}  // namespace engine
