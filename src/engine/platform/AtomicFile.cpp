/*
 * Replaces files through a temporary neighbour and reads small files up to a limit. Write creates
 * the part, fills and flushes it, closes it and renames it; the first step to fail supplies the
 * error text, and the part is then removed.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::string Failure(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// One write may take fewer bytes than asked: if 6 of 10 go out, the loop continues with the other
// 4. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& file) {
    return file.string() + ".part";
}

std::string AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
    const std::filesystem::path part = TemporaryPath(file);
    // A part left by a crash may have other permissions: never write into it.
    ::unlink(part.c_str());
    // O_EXCL refuses an existing path, so the mode applies to a file created here.
    const int descriptor = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) return Failure("cannot create", part);
    // The flush has to precede the rename, or a crash could leave the target's name on incomplete
    // data.
    const bool complete = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    std::string error = complete ? "" : Failure("cannot write", part);
    // The descriptor is closed after a failed write too, but the earlier error is kept.
    if (::close(descriptor) != 0 && error.empty()) error = Failure("cannot close", part);
    if (error.empty() && ::rename(part.c_str(), file.c_str()) != 0) error = Failure("cannot rename", part);
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
    }
    return error;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[4096];
    // The last block usually comes up short and fails the read, so gcount decides: 5000 bytes
    // arrive as 4096 and then 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) return std::nullopt;
    }
    return text;
}

}  // namespace engine
