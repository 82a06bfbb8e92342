#include "engine/skeleton/SkeletonDataLibrary.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> loaded;
};

Library& TheLibrary() {
    static Library library;
    return library;
}
}  // namespace

SkeletonLoadResult SkeletonDataLibrary::Get(std::string_view resourcePath) {
    Library& library = TheLibrary();
    {
        std::lock_guard lock(library.mutex);
        auto found = library.loaded.find(resourcePath);
        if (found != library.loaded.end()) return {found->second, {}};
    }
    SkeletonLoadResult result = SkeletonDataLoader::FromResource(resourcePath);
    if (!result) {
        Log::Error("skeleton: {}", result.error);
        return result;
    }
    std::lock_guard lock(library.mutex);
    auto [entry, added] = library.loaded.emplace(std::string(resourcePath), result.data);
    return {entry->second, {}};
}

void SkeletonDataLibrary::Clear() {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.loaded.clear();
}

}  // namespace engine
