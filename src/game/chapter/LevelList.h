#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/chapter/Level.h"

// Reads the `listLevel` of a level collection; a faulty record gives an empty list and a
// logged error naming the record.
std::vector<Level> ReadLevelList(const nlohmann::ordered_json& json, std::string_view path);
