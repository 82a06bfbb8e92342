#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/AutoDrawResources.h"

// The stored drawings: the bots' (30 per Online level, in level order) and the demonstration
// drawer's. An entry of either list is a drawing or the resource path of a record
// {"drawings": [...]} whose drawings take its place.
class DataAutodrawResources {
public:
    static constexpr std::string_view kResourcePath = "BotDrawings/DataAutodrawResources";
    static constexpr int kDrawingsPerLevel = 30;

    std::vector<AutoDrawResources> listDataAutoDraw;
    std::vector<AutoDrawResources> listDataAutoDrawUnlockPen;

    static DataAutodrawResources FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors);
    // The record at a resource path; faults are logged and faulty entries left out.
    static std::shared_ptr<const DataAutodrawResources> Load(std::string_view path = kResourcePath);
    // One of the two lists of the record ("listDataAutoDraw" or "listDataAutoDrawUnlockPen"),
    // without reading the other one's files.
    static std::vector<AutoDrawResources> LoadList(const char* field, std::string_view path = kResourcePath);
};
