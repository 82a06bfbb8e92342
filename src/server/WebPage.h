#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <string>

namespace server {

// The services' own web page at "/": the leaderboard and a drawing board that asks the
// recognizer through "/request". Its files are read once at start from data/Web (plus the
// game's logo); flags come from the game's flag folder by two-letter code only, so no request
// names a path of its own.
class WebPage {
public:
    WebPage();

    void Route(httplib::Server& http) const;

    bool Loaded() const { return !files_.empty(); }

private:
    struct File {
        std::string type;
        std::string body;
    };
    void Load(const std::string& name, const std::filesystem::path& file, const std::string& type);
    void AnswerFlag(const std::string& code, httplib::Response& response) const;

    std::map<std::string, File> files_;
    std::filesystem::path flags_;
};

}  // namespace server
