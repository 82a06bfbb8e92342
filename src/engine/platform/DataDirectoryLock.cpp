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
  const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

DataDirectoryLock::~DataDirectoryLock() { close(descriptor_); }

}  // namespace engine
