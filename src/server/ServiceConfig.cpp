/*
 * Reads the service's settings from JSON into a ServiceConfig and finds its data files. LoadFile
 * sets the default storage and hands the text to FromJsonText, which parses it and lets Apply send
 * each key to a reader for its type. The readers throw ConfigError with the setting's full name,
 * and the public functions turn that into a returned text, empty on success. Changes are made on a
 * copy, so a refused file leaves the caller's settings as they were.
 */
#include "server/ServiceConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <set>
#include <thread>

#include "server/PromotionCatalog.h"

namespace server {
namespace {

using nlohmann::json;

// Carries a refusal from the nested readers up to SetStorage or FromJsonText, which catch it; its
// text is shown as it stands, so it must hold no secret.
struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Text(const json& value, const std::string& key) {
    if (!value.is_string()) throw ConfigError("\"" + key + "\" must be a string");
    return value.get<std::string>();
}

// The range is checked on 64 bits before narrowing: 4294967297 is refused instead of becoming 1. A
// number written as 8.0 is refused too, since it is not an integer in JSON terms.
int Integer(const json& value, const std::string& key, int low, int high) {
    if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high)
        throw ConfigError("\"" + key + "\" must be an integer from " + std::to_string(low) + " to " +
                          std::to_string(high));
    return static_cast<int>(value.get<int64_t>());
}

CountryAnswer Country(const json& value, const std::string& key) {
    if (!value.is_object()) throw ConfigError("\"" + key + "\" must be an object");
    CountryAnswer answer;
    for (const auto& [name, field] : value.items()) {
        if (name == "country") answer.country = Text(field, key + ".country");
        else if (name == "countryCode") answer.countryCode = Text(field, key + ".countryCode");
        else throw ConfigError("unknown setting \"" + key + "." + name + "\"");
    }
    // Only the code is required; the country's name may stay empty.
    if (answer.countryCode.empty()) throw ConfigError("\"" + key + "\" needs a \"countryCode\"");
    return answer;
}

std::map<std::string, std::string> TextsByKey(const json& value, const std::string& key) {
    if (!value.is_object()) throw ConfigError("\"" + key + "\" must be an object");
    std::map<std::string, std::string> texts;
    for (const auto& [name, text] : value.items()) texts[name] = Text(text, key + "." + name);
    return texts;
}

int SubmitsPerMinute(const json& value) {
    if (!value.is_object()) throw ConfigError("\"leaderboard\" must be an object");
    // Used when "leaderboard" is given without the setting, as in an empty object.
    int perMinute = 30;
    for (const auto& [name, field] : value.items()) {
        if (name == "submitsPerMinute") perMinute = Integer(field, "leaderboard.submitsPerMinute", 1, 100000);
        else throw ConfigError("unknown setting \"leaderboard." + name + "\"");
    }
    return perMinute;
}

// The storage address with a relative SQLite file taken from the settings' folder. Only the
// scheme is named in an error: a PostgreSQL address may carry a password.
std::string Storage(const json& value, const std::string& folder) {
    const std::string storage = Text(value, "storage");
    const std::string sqlite = "sqlite:";
    // rfind with position 0 tests only the start of the text. These addresses are returned
    // unchanged, since no file path needs resolving.
    if (storage == ServiceConfig::kInMemoryStorage || storage.rfind("postgresql://", 0) == 0 ||
        storage.rfind("postgres://", 0) == 0)
        return storage;
    // A bare "sqlite:" without a file name is refused as well.
    if (storage.rfind(sqlite, 0) != 0 || storage.size() == sqlite.size())
        throw ConfigError("\"storage\" must be \"sqlite:FILE\" or a \"postgresql://\" address");
    const std::filesystem::path file = storage.substr(sqlite.size());
    // With the folder /etc/atlas, "sqlite:scores.db" becomes "sqlite:/etc/atlas/scores.db", so the
    // database does not depend on the directory the service is started from.
    return sqlite + (file.is_absolute() ? file : std::filesystem::path(folder) / file).string();
}

bool IsWebAddress(const std::string& text) {
    // The sizes 7 and 8 are the lengths of the schemes, so an address with nothing after the
    // scheme fails.
    return (text.rfind("http://", 0) == 0 && text.size() > 7) || (text.rfind("https://", 0) == 0 && text.size() > 8);
}

// A text that goes into the game's "ad_inhouse" list, where "-" and ";" separate the fields.
std::string ListField(const json& value, const std::string& key) {
    std::string text = Text(value, key);
    if (std::string problem = PromotionCatalog::FieldProblem(text); !problem.empty())
        throw ConfigError("\"" + key + "\" " + problem);
    return text;
}

// Used for "gameUrl" and also for "publicUrl", because every video address in the list begins with
// the public one; a hyphen in either is therefore refused.
std::string WebAddress(const json& value, const std::string& key) {
    std::string text = ListField(value, key);
    if (!IsWebAddress(text)) throw ConfigError("\"" + key + "\" must be an http:// or https:// address");
    return text;
}

Promotion PromotionOf(const json& value, const std::string& key) {
    if (!value.is_object()) throw ConfigError("\"" + key + "\" must be an object");
    Promotion promotion;
    // An id of 0 is valid and so cannot mean "missing"; the flags tell the two apart. An empty
    // gameUrl can mean missing, because WebAddress never returns an empty text. The name is
    // optional.
    bool hasId = false, hasVideo = false;
    for (const auto& [name, field] : value.items()) {
        if (name == "id") {
            promotion.id = Integer(field, key + ".id", 0, 2147483647);
            hasId = true;
        } else if (name == "name") promotion.name = ListField(field, key + ".name");
        else if (name == "gameUrl") promotion.gameUrl = WebAddress(field, key + ".gameUrl");
        else if (name == "video") {
            // Only the type is checked here; whether the file exists and its size are checked by
            // PromotionCatalog::Load.
            promotion.video = Text(field, key + ".video");
            hasVideo = true;
        } else throw ConfigError("unknown setting \"" + key + "." + name + "\"");
    }
    if (!hasId || !hasVideo || promotion.gameUrl.empty())
        throw ConfigError("\"" + key + "\" needs \"id\", \"gameUrl\" and \"video\"");
    return promotion;
}

std::vector<Promotion> Promotions(const json& value) {
    if (!value.is_array()) throw ConfigError("\"promotions\" must be a list");
    std::vector<Promotion> promotions;
    std::set<int32_t> ids;
    for (size_t i = 0; i < value.size(); ++i) {
        Promotion promotion = PromotionOf(value[i], "promotions[" + std::to_string(i) + "]");
        // Ids must be unique because the catalog keeps its videos by id, where a second one would
        // replace the first.
        if (!ids.insert(promotion.id).second)
            throw ConfigError("promotion id " + std::to_string(promotion.id) + " is listed twice");
        promotions.push_back(std::move(promotion));
    }
    return promotions;
}

// Writes into `config` key by key and may throw midway, so callers pass a copy. A key missing from
// the JSON keeps the value already there, and an unknown one is refused, so a misspelt setting is
// noticed.
void Apply(const json& root, ServiceConfig& config, const std::string& folder) {
    if (!root.is_object()) throw ConfigError("the settings must be a JSON object");
    for (const auto& [key, value] : root.items()) {
        if (key == "host") config.host = Text(value, key);
        else if (key == "port") config.port = Integer(value, key, 0, 65535);
        else if (key == "workers") config.workers = Integer(value, key, 1, 1024);
        else if (key == "model") config.modelPath = Text(value, key);
        else if (key == "classes") config.classesPath = Text(value, key);
        else if (key == "guesses") config.guesses = Integer(value, key, 1, 100);
        else if (key == "country") config.defaultCountry = Country(value, key);
        else if (key == "countriesByAddress") {
            if (!value.is_object()) throw ConfigError("\"countriesByAddress\" must be an object");
            // Entries are added to those already in `config`, replacing the same address, while
            // "remoteConfig" and "promotions" replace their whole value.
            for (const auto& [address, answer] : value.items())
                config.countriesByAddress[address] = Country(answer, "countriesByAddress." + address);
        } else if (key == "storage") config.storage = Storage(value, folder);
        else if (key == "adminToken") config.adminToken = Text(value, key);
        else if (key == "remoteConfig") config.remoteConfig = TextsByKey(value, key);
        else if (key == "leaderboard") config.submitsPerMinute = SubmitsPerMinute(value);
        else if (key == "publicUrl") {
            // Trailing slashes are dropped because VideoUrl adds its own before "promotions".
            config.publicUrl = WebAddress(value, key);
            while (config.publicUrl.size() > 1 && config.publicUrl.back() == '/') config.publicUrl.pop_back();
        }
        else if (key == "promotions") config.promotions = Promotions(value);
        else {
            throw ConfigError("unknown setting \"" + key + "\"");
        }
    }
}

}  // namespace

// hardware_concurrency may return 0 when the number is unknown; the result is then 2.
int ServiceConfig::DefaultWorkers() { return static_cast<int>(std::max(2u, std::thread::hardware_concurrency())); }

// Tries the path as given, then the installed data, then the source tree; the first that exists
// wins. When none does, the path comes back unchanged, so the caller's own error can name it.
std::string ServiceConfig::ResolveDataPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::path(path).is_absolute() || fs::exists(path, ignored)) return path;
    // Installed: <prefix>/bin/doodle-atlas-services with the data in <prefix>/share/doodle-atlas.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ignored);
    // From /usr/bin the path leads through /usr/bin/../share and is normalised to /usr/share. If
    // the link could not be read, `executable` is empty and this candidate is passed over.
    const fs::path installed = executable.parent_path() / ".." / "share" / "doodle-atlas" / path;
    if (!executable.empty() && fs::exists(installed, ignored)) return installed.lexically_normal().string();
    const fs::path fromSource = fs::path(DOODLE_SOURCE_ROOT) / path;
    return fs::exists(fromSource, ignored) ? fromSource.string() : path;
}

std::string ServiceConfig::SetStorage(const std::string& storage, ServiceConfig& out, const std::string& folder) {
    try {
        // Wrapping the text as a JSON string lets it pass the same checks as the "storage"
        // setting. A refusal throws before the assignment, so `out` keeps its old value.
        out.storage = Storage(json(storage), folder);
        return {};
    } catch (const ConfigError& error) {
        return error.what();
    }
}

std::string ServiceConfig::FromJsonText(const std::string& text, ServiceConfig& out, const std::string& folder) {
    try {
        // Starting from the caller's settings keeps what the text does not mention; the copy
        // replaces them only after every key was accepted.
        ServiceConfig config = out;
        Apply(json::parse(text), config, folder);
        out = std::move(config);
        return {};
    } catch (const ConfigError& error) {
        return error.what();
    } catch (const json::parse_error& error) {
        // The library's message quotes the text it read, which may be a secret.
        return "not valid JSON (at byte " + std::to_string(error.byte) + ")";
    } catch (const json::exception& error) {
        return std::string("not valid JSON: ") + error.what();
    }
}

std::string ServiceConfig::LoadFile(const std::string& path, ServiceConfig& out) {
    std::ifstream in(path);
    if (!in) return "cannot open " + path;
    std::ostringstream text;
    text << in.rdbuf();
    // Made absolute first, since a plain file name has no parent folder of its own.
    const std::string folder = std::filesystem::absolute(path).parent_path().string();
    ServiceConfig config = out;
    // Set before parsing so that a "storage" key overrides it. It also replaces any storage
    // already in `out`, so a SetStorage meant to win over the file has to come after LoadFile.
    config.storage = "sqlite:" + (std::filesystem::path(folder) / kStorageFileName).string();
    if (std::string error = FromJsonText(text.str(), config, folder); !error.empty()) return path + ": " + error;
    out = std::move(config);
    return {};
}

}  // namespace server
