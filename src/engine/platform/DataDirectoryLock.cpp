#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Take(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder this run cannot write: a lock there is still taken when its file exists (a lock
  // needs no write access), else nothing can be written by any game, so none is needed.
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    Log::Warning("the data directory {} cannot be written ({}); this run keeps its changes in memory", folder.string(),
                 std::strerror(errno));
    descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(-1));
  }
  if (descriptor < 0) {
    Log::Error("cannot open the lock file {}: {}", file.string(), std::strerror(errno));
    return nullptr;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(descriptor);
    if (reason == EWOULDBLOCK) {
      Log::Error("another game is running on the data directory {}", folder.string());
    } else {
      Log::Error("cannot lock the data directory {}: {}", folder.string(), std::strerror(reason));
    }
    return nullptr;
  }
  // The holder's process id, for a person who wonders which game holds it.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(descriptor, 0) == 0 && write(descriptor, pid.data(), pid.size()) < 0) {
    Log::Warning("cannot write the process id into {}", file.string());
  }
  return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(descriptor));
}

DataDirectoryLock::~DataDirectoryLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace engine
