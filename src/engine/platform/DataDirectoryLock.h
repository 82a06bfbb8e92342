#pragma once

#include <filesystem>
#include <memory>

namespace engine {

// One game at a time on a data directory: two games writing one profile would overwrite each
// other's coins and progress. The lock is an advisory lock on the file "lock" in the folder,
// held while this object lives; the system drops it when the process ends, also when killed.
class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "lock";

  // The lock of the folder, or none when another process holds it or the lock file cannot be
  // opened (the reason is logged).
  static std::unique_ptr<DataDirectoryLock> Take(const std::filesystem::path& folder);

  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  explicit DataDirectoryLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace engine
