#pragma once
#include <memory>
#include <string_view>

#include "engine/skeleton/SkeletonLoadResult.h"

namespace engine {

// Data sets by resource path, loaded once and shared by every graphic that shows them.
// Failed loads are logged and not kept, so a fixed file loads on the next ask.
// Safe to call from a loading thread as well as the main thread.
class SkeletonDataLibrary {
public:
    // "Skeletons/Example/Pip" reads Skeletons/Example/Pip.json under the data root. A set being
    // read ahead is waited for rather than read a second time.
    static SkeletonLoadResult Get(std::string_view resourcePath);
    // Starts reading a set on a thread of its own, unless it is loaded or being read: a big
    // animation asked for on a later frame is then found read instead of parsed on that frame.
    static void LoadAhead(std::string_view resourcePath);
    static void Clear();
};

}  // namespace engine
