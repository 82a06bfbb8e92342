#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

// One picture: the missing object(s) to draw, the before and after parts and the fixed rest,
// each a list of object templates.
class LevelPrefab {
public:
    using Templates = std::vector<std::shared_ptr<const engine::Template>>;

    std::int32_t id = 0;
    Templates item;
    Templates objBefore;
    Templates objAfter;
    Templates listPrefab;

    // "LevelPrefab/LevelPrefab" + (originalID + 1): picture numbers in resource names start at 1
    // (counted in 64 bits, so that the last 32-bit number names a picture too).
    static std::string ResourcePath(int originalID) {
        return "LevelPrefab/LevelPrefab" + std::to_string(std::int64_t{originalID} + 1);
    }
    // Reads a picture file; faults go to `errors` ("item[0].opacity: ...").
    static LevelPrefab FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors);
    // The picture of a level; none (faults logged) when it is missing or faulty.
    static std::shared_ptr<const LevelPrefab> Load(int originalID);
};
