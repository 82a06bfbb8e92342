/*
 * Reads lists of drawings from JSON, following entries that are paths to further records. Load
 * builds both lists and LoadList just one, both through ReadDrawings. Faults are gathered as texts
 * naming the place and do not stop the reading; Load and LoadList log them at the end, while
 * FromJson hands them to its caller.
 */
#include "game/online/DataAutodrawResources.h"

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace {

void ReadDrawing(const nlohmann::ordered_json& json, const std::string& place, std::vector<AutoDrawResources>& out,
                 std::vector<std::string>& errors) {
    try {
        // The conversion throws before anything is appended, so a faulty drawing adds an error and
        // no half-filled entry.
        out.push_back(json.get<AutoDrawResources>());
    } catch (const nlohmann::json::exception& fault) {
        errors.push_back(place + ": " + fault.what());
    }
}

// Keeps the order of the entries, with a record's drawings put in where its path stood. A left-out
// entry leaves no gap: what follows moves up one place.
std::vector<AutoDrawResources> ReadDrawings(const nlohmann::ordered_json& json, const char* field,
                                            std::vector<std::string>& errors) {
    std::vector<AutoDrawResources> drawings;
    // A missing field gives an empty list without an error; so does JSON that is no object, for
    // which contains is false.
    if (!json.contains(field)) return drawings;
    if (!json[field].is_array()) {
        errors.push_back(std::string(field) + ": must be a list");
        return drawings;
    }
    const auto& list = json[field];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = std::string(field) + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) {
            ReadDrawing(list[i], place, drawings, errors);
            continue;
        }
        const std::string path = list[i].get<std::string>();
        const auto& record = engine::Resources::LoadJson(path);
        if (!record.is_object() || !record.contains("drawings") || !record["drawings"].is_array()) {
            errors.push_back(place + ": \"" + path + "\" is no record with a list \"drawings\"");
            continue;
        }
        for (std::size_t j = 0; j < record["drawings"].size(); ++j) {
            // The error names the record and position, such as the path followed by
            // ".drawings[3]", rather than the entry that led there.
            ReadDrawing(record["drawings"][j], path + ".drawings[" + std::to_string(j) + "]", drawings, errors);
        }
    }
    return drawings;
}

}  // namespace

DataAutodrawResources DataAutodrawResources::FromJson(const nlohmann::ordered_json& json,
                                                      std::vector<std::string>& errors) {
    DataAutodrawResources resources;
    if (!json.is_object()) {
        errors.push_back("must be an object");
        return resources;
    }
    resources.listDataAutoDraw = ReadDrawings(json, "listDataAutoDraw", errors);
    resources.listDataAutoDrawUnlockPen = ReadDrawings(json, "listDataAutoDrawUnlockPen", errors);
    return resources;
}

// The result is never null; a record that is no object gives two empty lists and a logged error.
std::shared_ptr<const DataAutodrawResources> DataAutodrawResources::Load(std::string_view path) {
    std::vector<std::string> errors;
    auto resources = std::make_shared<const DataAutodrawResources>(FromJson(engine::Resources::LoadJson(path), errors));
    for (const std::string& error : errors) engine::Log::Error("{}: {}", path, error);
    return resources;
}

std::vector<AutoDrawResources> DataAutodrawResources::LoadList(const char* field, std::string_view path) {
    std::vector<std::string> errors;
    auto drawings = ReadDrawings(engine::Resources::LoadJson(path), field, errors);
    for (const std::string& error : errors) engine::Log::Error("{}: {}", path, error);
    return drawings;
}
