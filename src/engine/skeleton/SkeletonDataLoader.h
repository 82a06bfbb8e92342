#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonLoadResult.h"

namespace engine {

// Reads and checks a skeleton data set in the game's JSON format (data/README.md,
// "Skeleton data sets"). A bad file gives an error naming the place and the fault;
// nothing throws.
class SkeletonDataLoader {
public:
    // `source` names the text in error messages (a file or resource path).
    static SkeletonLoadResult FromText(std::string_view text, std::string_view source = "skeleton");
    static SkeletonLoadResult FromJson(const nlohmann::json& document, std::string_view source = "skeleton");
    static SkeletonLoadResult FromFile(const std::filesystem::path& file);
    // A resource path under the data root without extension: "Skeletons/Example/Pip".
    static SkeletonLoadResult FromResource(std::string_view resourcePath);
};

}  // namespace engine
