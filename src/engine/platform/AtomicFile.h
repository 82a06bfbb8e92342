#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a whole file so that a reader (or the next run, after a crash) finds either the old
// file or the complete new one, never a part: the bytes go to a temporary file beside it,
// are flushed to the disk, and the temporary file is renamed over the target.
class AtomicFile {
public:
    // The temporary file a write in progress uses; one left behind by a crash is never read.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
    // Empty on success, else why nothing was written (the old file, if any, is untouched). The
    // temporary file has the permissions from its creation on, so a secret is never readable
    // by others, not even for a moment.
    static std::string Write(const std::filesystem::path& file, std::string_view bytes, mode_t mode = 0644);
    // The whole of a small file; none when it cannot be read or is larger than `maxBytes`.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes);
};

}  // namespace engine
