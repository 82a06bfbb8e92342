#pragma once

#include <map>
#include <string>

#include "server/ConnectionLimits.h"
#include "server/CountryAnswer.h"

namespace server {

// Settings of the stand-in services, read from a JSON file such as
// {"host": "127.0.0.1", "port": 8080, "workers": 8,
//  "model": "data/recognizer/doodle_model.bin", "classes": "data/recognizer/classes.txt",
//  "guesses": 10,
//  "country": {"country": "United States", "countryCode": "US"},
//  "countriesByAddress": {"127.0.0.1": {"country": "Germany", "countryCode": "DE"}}}
// Every key is optional; unknown keys are refused so that a misspelt setting
// is noticed instead of silently ignored.
struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int workers = DefaultWorkers();
    std::string modelPath = "data/recognizer/doodle_model.bin";
    std::string classesPath = "data/recognizer/classes.txt";
    int guesses = 10;
    CountryAnswer defaultCountry{"United States", "US"};
    std::map<std::string, CountryAnswer> countriesByAddress;
    // Not read from the file: the bounds every client connection is held to.
    ConnectionLimits connections;

    static int DefaultWorkers();

    // A relative data path as given when it exists from the working
    // directory, else taken from the source tree the services were built from.
    static std::string ResolveDataPath(const std::string& path);

    // Empty string on success, else what is wrong with the text or the file.
    static std::string FromJsonText(const std::string& text, ServiceConfig& out);
    static std::string LoadFile(const std::string& path, ServiceConfig& out);
};

}  // namespace server
