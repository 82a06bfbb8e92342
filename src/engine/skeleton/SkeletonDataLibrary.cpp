/*
 * Keeps one process-wide cache of parsed data sets, guarded by a mutex, with an optional
 * background read per path. Get looks in the cache first, then waits for a running read of that
 * path, and otherwise reads on the calling thread. Parsing happens outside the lock, so a slow
 * read does not hold up lookups of other sets.
 */
#include "engine/skeleton/SkeletonDataLibrary.h"

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> loaded;
    // Sets being read ahead, ready once their thread has put them in `loaded` (or given up).
    std::map<std::string, std::shared_future<void>, std::less<>> reading;

    // A thread still reading must not fill the library after it is cleared, nor outlive it.
    void WaitForReading() {
        // The futures are copied out first because a reading thread needs the mutex to finish;
        // waiting with it held would deadlock.
        std::vector<std::shared_future<void>> pending;
        {
            std::lock_guard lock(mutex);
            for (const auto& [path, done] : reading) pending.push_back(done);
        }
        for (const auto& done : pending) done.wait();
    }
    // The threads are detached, so this wait is what keeps the maps alive until they are done.
    ~Library() { WaitForReading(); }
};

Library& TheLibrary() {
    static Library library;
    return library;
}

SkeletonLoadResult Read(Library& library, std::string_view resourcePath) {
    SkeletonLoadResult result = SkeletonDataLoader::FromResource(resourcePath);
    if (!result) {
        Log::Error("skeleton: {}", result.error);
        return result;
    }
    std::lock_guard lock(library.mutex);
    // If two threads read the same path at once, emplace keeps the first set stored and both
    // callers get that one.
    auto [entry, added] = library.loaded.emplace(std::string(resourcePath), result.data);
    return {entry->second, {}};
}
}  // namespace

SkeletonLoadResult SkeletonDataLibrary::Get(std::string_view resourcePath) {
    Library& library = TheLibrary();
    std::shared_future<void> reading;
    {
        std::lock_guard lock(library.mutex);
        auto found = library.loaded.find(resourcePath);
        if (found != library.loaded.end()) return {found->second, {}};
        if (auto ahead = library.reading.find(resourcePath); ahead != library.reading.end()) reading = ahead->second;
    }
    if (reading.valid()) {
        // Waits without the lock, on its own copy of the future, since the reader erases the map
        // entry. If the set is still not loaded afterwards, the call falls through and reads it
        // here, which gives the caller the error text.
        reading.wait();
        std::lock_guard lock(library.mutex);
        auto found = library.loaded.find(resourcePath);
        if (found != library.loaded.end()) return {found->second, {}};
    }
    return Read(library, resourcePath);
}

void SkeletonDataLibrary::LoadAhead(std::string_view resourcePath) {
    if (resourcePath.empty()) return;
    Library& library = TheLibrary();
    std::promise<void> done;
    {
        std::lock_guard lock(library.mutex);
        if (library.loaded.contains(resourcePath) || library.reading.contains(resourcePath)) return;
        // Registered under the same lock as the check, before the thread starts, so a second call
        // for this path returns early.
        library.reading.emplace(std::string(resourcePath), done.get_future().share());
    }
    std::thread([&library, path = std::string(resourcePath), done = std::move(done)]() mutable {
        Read(library, path);
        {
            std::lock_guard lock(library.mutex);
            // Erased only after Read has stored the set, so a lookup in between finds it in one
            // map or the other. After a failed read, the erase lets the path be tried again.
            library.reading.erase(path);
        }
        done.set_value();
    }).detach();
}

void SkeletonDataLibrary::Clear() {
    Library& library = TheLibrary();
    // Must come before taking the lock, which WaitForReading also takes.
    library.WaitForReading();
    std::lock_guard lock(library.mutex);
    library.loaded.clear();
}

}  // namespace engine
