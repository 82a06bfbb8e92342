#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A loaded data set, or the reason it could not be loaded (where in the file, and what).
struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;

    explicit operator bool() const { return data != nullptr; }
};

}  // namespace engine
