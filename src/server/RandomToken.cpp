/*
 * Makes random tokens from getrandom, which may deliver fewer bytes than asked or be interrupted
 * by a signal; the loop asks for the rest until the buffer is full, and other errors throw.
 */
#include "server/RandomToken.h"

#include <sys/random.h>

#include "server/HexText.h"

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace server {

std::string RandomToken::Hex(size_t bytes) {
    std::vector<unsigned char> random(bytes);
    for (size_t filled = 0; filled < bytes;) {
        const ssize_t got = getrandom(random.data() + filled, bytes - filled, 0);
        if (got < 0 && errno != EINTR) throw std::runtime_error("no random source");
        if (got > 0) filled += static_cast<size_t>(got);
    }
    return HexText::Of(random.data(), random.size());
}

}  // namespace server
