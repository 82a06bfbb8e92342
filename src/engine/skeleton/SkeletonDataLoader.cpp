/*
 * Turns a resource, a file, text or parsed JSON into a skeleton data set, each form handing on to
 * the next until SkeletonJsonReader builds the result. Parse and reader exceptions are caught on
 * the way and become a result with null data and a message that starts with the source.
 */
#include "engine/skeleton/SkeletonDataLoader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {

namespace {
SkeletonLoadResult Failure(std::string_view source, const std::string& message) {
    return {nullptr, std::string(source) + ": " + message};
}
}  // namespace

SkeletonLoadResult SkeletonDataLoader::FromText(std::string_view text, std::string_view source) {
    try {
        // FromJson catches the reader's exceptions itself, so the handler below deals with
        // malformed JSON text.
        return FromJson(nlohmann::json::parse(text), source);
    } catch (const nlohmann::json::parse_error& fault) {
        return Failure(source, std::string("not valid JSON: ") + fault.what());
    }
}

SkeletonLoadResult SkeletonDataLoader::FromJson(const nlohmann::json& document, std::string_view source) {
    try {
        // A new reader for each document, so no reader state carries over between loads.
        SkeletonJsonReader reader;
        return {reader.Read(document), {}};
    } catch (const std::exception& fault) {
        return Failure(source, fault.what());
    }
}

SkeletonLoadResult SkeletonDataLoader::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure(file.string(), "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

SkeletonLoadResult SkeletonDataLoader::FromResource(std::string_view resourcePath) {
    // Errors name the path with its extension, such as "Skeletons/Example/Pip.json".
    std::string file = std::string(resourcePath) + ".json";
    std::string text = Resources::ReadText(file);
    // Empty text stops here and never reaches the parser.
    if (text.empty()) return Failure(file, "no such skeleton data set under the data folder");
    return FromText(text, file);
}

}  // namespace engine
