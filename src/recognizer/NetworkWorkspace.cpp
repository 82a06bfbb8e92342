/*
 * Lends scratch buffers from one pool shared by the process: Borrow takes a spare or makes a new
 * one, and the lease's deleter pushes it back under the same mutex.
 */
#include "recognizer/NetworkWorkspace.h"

#include <mutex>
#include <new>

namespace recognizer {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<NetworkWorkspace>> spares;
};

Pool& Spares() {
    static Pool pool;
    return pool;
}

}  // namespace

float* NetworkWorkspace::Room(std::vector<float>& buffer, size_t count) {
    // Growing keeps old contents, so callers must write a value before they read it.
    if (buffer.size() < count) buffer.resize(count);
    return buffer.data();
}

NetworkWorkspace::Lease NetworkWorkspace::Borrow() {
    Pool& pool = Spares();
    {
        const std::lock_guard lock(pool.mutex);
        if (!pool.spares.empty()) {
            Lease lease(pool.spares.back().release());
            pool.spares.pop_back();
            return lease;
        }
    }
    return Lease(new NetworkWorkspace);
}

void NetworkWorkspace::GiveBack::operator()(NetworkWorkspace* workspace) const {
    std::unique_ptr<NetworkWorkspace> returned(workspace);
    Pool& pool = Spares();
    const std::lock_guard lock(pool.mutex);
    // The exception is caught because a deleter may run during unwinding, where a second one would
    // end the program.
    try {
        pool.spares.push_back(std::move(returned));
    } catch (const std::bad_alloc&) {
        // No room to keep it: it is freed instead.
    }
}

}  // namespace recognizer
