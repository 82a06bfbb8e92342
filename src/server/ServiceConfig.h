#pragma once

#include <map>
#include <string>
#include <vector>

#include "server/ConnectionLimits.h"
#include "server/CountryAnswer.h"
#include "server/Promotion.h"

namespace server {

// Settings of the stand-in services, read from a JSON file such as
// {"host": "127.0.0.1", "port": 8080, "workers": 8,
//  "model": "data/recognizer/doodle_model.bin", "classes": "data/recognizer/classes.txt",
//  "guesses": 10,
//  "country": {"country": "United States", "countryCode": "US"},
//  "countriesByAddress": {"127.0.0.1": {"country": "Germany", "countryCode": "DE"}},
//  "storage": "sqlite:services.sqlite3", "adminToken": "...",
//  "remoteConfig": {"adduration": "45"}, "leaderboard": {"submitsPerMinute": 30}}
// Every key is optional; unknown keys are refused so that a misspelt setting
// is noticed instead of silently ignored. Secrets (the admin token, a database
// password in the storage address) are never put into an error or the log.
struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int workers = DefaultWorkers();
    std::string modelPath = "data/recognizer/doodle_model.bin";
    std::string classesPath = "data/recognizer/classes.txt";
    int guesses = 10;
    CountryAnswer defaultCountry{"United States", "US"};
    std::map<std::string, CountryAnswer> countriesByAddress;
    // Where installs, scores, analytics and messages are kept: "sqlite:FILE" (WAL), a
    // "postgresql://..." connection address, or kInMemoryStorage (gone when the host stops;
    // what a host made in code gets). A settings file without it keeps them in
    // "services.sqlite3" beside the file; a relative FILE is taken from the file's folder.
    std::string storage = kInMemoryStorage;
    // Bearer token of the operator who publishes messages; empty: publishing is off.
    std::string adminToken;
    // Remote configuration the game fetches at start: key -> text value.
    std::map<std::string, std::string> remoteConfig;
    // Score submissions one install may make per minute.
    int submitsPerMinute = 30;
    // The address the game reaches the services at, for the links in answers; empty is
    // http://<host>:<bound port>.
    std::string publicUrl;
    // The maker's games the game promotes, with their videos.
    std::vector<Promotion> promotions;
    // Not read from the file: the bounds every client connection is held to.
    ConnectionLimits connections;

    static constexpr const char* kInMemoryStorage = "sqlite::memory:";
    static constexpr const char* kStorageFileName = "services.sqlite3";

    static int DefaultWorkers();

    // A relative data path as given when it exists from the working
    // directory, else taken from the source tree the services were built from.
    static std::string ResolveDataPath(const std::string& path);

    // Empty string on success, else what is wrong with the text or the file.
    // Sets the storage address as the settings' "storage" would; the error, or empty.
    static std::string SetStorage(const std::string& storage, ServiceConfig& out, const std::string& folder = ".");

    // A relative "sqlite:FILE" is taken from `folder`.
    static std::string FromJsonText(const std::string& text, ServiceConfig& out, const std::string& folder = ".");
    static std::string LoadFile(const std::string& path, ServiceConfig& out);
};

}  // namespace server
